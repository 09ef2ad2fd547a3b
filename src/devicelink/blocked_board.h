#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/hid_backend.h"

namespace zelvo {

// A board that is attached (its vendor and product ids are ours) but that this program may not
// open: no access rights to its device node, or another program holds it.
struct BlockedBoard {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string reason;  // the system's words
};

inline constexpr const char* kBlockedBoardCaption = "USB Device";

// Call right after Open(path) failed: the board behind `path` when the system names one of our
// boards there.
std::optional<BlockedBoard> RecogniseBlockedBoard(HidBackend& backend, const std::string& path);

// What the user is told about such boards: each with its path and the reason, then how to get
// access on this system (BoardAccessHint). The same text in the window and on the terminal.
std::string BlockedBoardsText(const std::vector<BlockedBoard>& boards);

}  // namespace zelvo
