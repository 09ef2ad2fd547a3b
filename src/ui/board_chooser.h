#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devicelink/board_identity.h"
#include "devicelink/board_listing.h"
#include "devicelink/device_link.h"

namespace zelvo {

inline constexpr const char* kChooseBoardCaption = "Choose Board";
inline constexpr const char* kChooseBoardText = "Choose the board the window works with:";

// An attached board as the chooser offers it.
struct BoardChoice {
    BoardIdentity board;
    // "U  UZV0000010011A  firmware 1.0.9", "  (in use)" after the board the window talks to.
    std::string item;
};

// Every accepted board on the bus, in enumeration order, each with the firmware version it
// reports (asked over a link of its own; "firmware ?" when it does not answer). The link's own
// board is marked as the one in use.
std::vector<BoardChoice> AttachedBoardChoices(DeviceLink& link);

// Where the link's board stands among the attached ones, for the serial field: " (1 of 2)", or
// empty when it is the only board (or not among them).
std::string BoardPlaceText(const BoardListing& listing, const BoardIdentity& board);

}  // namespace zelvo
