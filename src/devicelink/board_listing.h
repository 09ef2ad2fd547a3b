#pragma once

#include <string_view>
#include <vector>

#include "devicelink/blocked_board.h"
#include "devicelink/board_identity.h"
#include "platform/hid_backend.h"

namespace zelvo {

// What the program says when it finds no board to work on.
inline constexpr const char* kNoBoardText = "No board found";

struct BoardListing {
    // Every accepted board present that could be opened, in enumeration order, each with the
    // identity discovery would record for it (the exchange tag is left at 0).
    std::vector<BoardIdentity> boards;
    // Accepted boards present that could not be opened.
    std::vector<BlockedBoard> blocked;
};

// Discovery itself stops at the first board; the listing goes on to the last.
BoardListing ListBoards(HidBackend& backend);

// The listed board that `selector` names: by its device path, or by its serial number (the 8-bit
// view `list` shows). nullptr when none does.
const BoardIdentity* FindListedBoard(const BoardListing& listing, std::string_view selector);

}  // namespace zelvo
