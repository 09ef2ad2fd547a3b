#pragma once

#include <cstdint>
#include <span>

#include "firmware/progress_dialog.h"
#include "firmware/upgrade_context.h"
#include "firmware/upload_layout.h"

namespace zelvo {

// One run of the upload loop: erase as the address reaches each erase step, load a chunk into
// the write buffer piece by piece, commit it, step the bar.
struct ChunkLoop {
    uint32_t firstAddress = 0;
    size_t imagePosition = 0;
    int32_t byteCount = 0;
    uint32_t chunkBytes = 0;
    PieceLayout pieces{};
    uint32_t eraseStep = 0;
    // Let the window repaint once a chunk.
    bool pumpPaint = false;
    // A refused piece ends the loop (family U) instead of only failing it.
    bool pieceFailureEndsLoop = false;
    // Show "Addr %x" before each erase while diagnostics are on (family R).
    bool showEraseAddress = false;
};

// False after a refused erase, piece or commit, or when the context's upload guard stops the loop
// before a chunk. A chunk that runs past the image is padded with zeros.
bool RunChunkLoop(UpgradeContext& context, const ChunkLoop& loop, std::span<const uint8_t> image,
                  ProgressDialog& progress);

}  // namespace zelvo
