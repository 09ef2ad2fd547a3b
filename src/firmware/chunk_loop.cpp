/*
 * Turns a range of a firmware image into erase, write and commit commands over one link. Flash
 * address, image position and remaining count advance together by one chunk, and only after its
 * commit was accepted.
 */
#include "firmware/chunk_loop.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zelvo {

bool RunChunkLoop(UpgradeContext& context, const ChunkLoop& loop, std::span<const uint8_t> image,
                  ProgressDialog& progress) {
    DeviceLink& link = context.link;
    bool result = true;
    int32_t remaining = loop.byteCount;
    uint32_t address = loop.firstAddress;
    size_t position = loop.imagePosition;
    uint32_t nextErase = 0;
    std::vector<uint8_t> piece(loop.pieces.bytes);
    while (remaining > 0) {
        // Asked before the chunk's first command, so a stop never falls between an erase and its
        // commit.
        if (context.uploadGuard != nullptr && context.uploadGuard->StopBeforeChunk()) {
            result = false;
            break;
        }
        if (loop.pumpPaint) {
            context.events.PumpPaintOnly();
        }
        if (address >= nextErase) {
            if (loop.showEraseAddress && context.diagnostics.On()) {
                progress.SetText(ErasingAddressText(address));
            }
            // Set ahead of the command, so a refused erase counts as a change too.
            context.flashChanged = true;
            if (!link.USBFlashCommand(MEM_ERASE, {}, address, 0)) {
                result = false;
                break;
            }
            // Counted from the address just erased: with a step of 512 and chunks of 128, every
            // fourth chunk erases.
            nextErase = address + loop.eraseStep;
        }
        bool piecesOk = true;
        for (uint32_t i = 0; i < loop.pieces.count; ++i) {
            const size_t from = position + static_cast<size_t>(i) * loop.pieces.bytes;
            std::fill(piece.begin(), piece.end(), 0);
            if (from < image.size()) {
                const size_t available = std::min(piece.size(), image.size() - from);
                std::copy_n(image.begin() + from, available, piece.begin());
            }
            if (!link.USBFlashCommand(MEM_WRITE, piece, loop.pieces.buffer + loop.pieces.stride * i,
                                      loop.pieces.bytes)) {
                piecesOk = false;
                break;
            }
        }
        if (!piecesOk) {
            result = false;
            // Otherwise the chunk is still committed and the loop goes on, but the result stays
            // false.
            if (loop.pieceFailureEndsLoop) {
                break;
            }
        }
        if (!link.USBFlashCommand(MEM_COMMIT, {}, address, loop.chunkBytes)) {
            result = false;
            break;
        }
        address += loop.chunkBytes;
        position += loop.chunkBytes;
        // Signed because the last chunk may overshoot: 300 bytes in chunks of 128 leave 172, 44,
        // then -84, which ends the loop.
        remaining -= static_cast<int32_t>(loop.chunkBytes);
        progress.Step();
    }
    return result;
}

}  // namespace zelvo
