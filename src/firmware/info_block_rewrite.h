#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "devicelink/board_identity.h"
#include "firmware/upgrade_request.h"

namespace zelvo {

// Characters of an InfoBlock the rewrite touches: 0 to 16.
inline constexpr size_t kInfoBlockRewrittenChars = 17;

// True when the InfoBlock at `infoOffset` holds every character the rewrite touches.
bool InfoBlockFits(std::span<const uint8_t> image, size_t infoOffset);

// Rewrites the InfoBlock at `infoOffset` of a family R image for `board`: type, serial number
// and code (from the request with UPG_SERIAL, else the board's own), and characters 13 to 16
// from the board or the image's version block. False, with nothing written, when the block does
// not fit the image.
bool RewriteInfoBlockR(std::span<uint8_t> image, size_t infoOffset, const BoardIdentity& board,
                       const UpgradeRequest& request);

// The same for a family L image. Some boards change identity here: the program's own serial
// number is updated to match (characters 2 and 13 become '_').
bool RewriteInfoBlockL(std::span<uint8_t> image, size_t infoOffset, BoardIdentity& board,
                       const UpgradeRequest& request);

}  // namespace zelvo
