/*
 * Locates marked blocks in a span of bytes and copies their fields into small structs, so the
 * result doesn't depend on the span afterwards.
 */
#include "firmware/version_block.h"

#include "firmware/markers.h"
#include "platform/byte_order.h"

namespace zelvo {

std::optional<VersionBlock> FindVersionBlock(std::span<const uint8_t> bytes, size_t searchLength) {
    const std::optional<size_t> marker =
        FindMarker(bytes, 0, VERSION_MARK, VERSION_MARK, searchLength);
    // A marker at 92 of 100 bytes leaves exactly 8 and passes; at 93 it leaves 7 and yields none.
    if (!marker || bytes.size() - *marker < VersionBlock::kBytes) {
        return std::nullopt;
    }
    VersionBlock block;
    block.offset = *marker;
    block.versionWord = GetLe16(bytes, *marker + VersionBlock::kVersionWordOffset);
    block.build = GetLe16(bytes, *marker + VersionBlock::kBuildOffset);
    return block;
}

std::optional<InfoBlock> FindInfoBlock(std::span<const uint8_t> bytes, size_t searchLength) {
    const std::optional<size_t> marker = FindMarker(bytes, 0, INFO_MARK, INFO_MARK, searchLength);
    // Strictly more bytes than the offset are needed, because the byte at that offset is itself
    // read.
    if (!marker || bytes.size() - *marker <= InfoBlock::kGenerationOffset) {
        return std::nullopt;
    }
    InfoBlock block;
    block.offset = *marker;
    // The mask turns the digit character '5' (0x35) into 5.
    block.generation = bytes[*marker + InfoBlock::kGenerationOffset] & 0x0F;
    return block;
}

}  // namespace zelvo
