/*
 * Builds the texts that tell attached boards apart: the chooser's list entries and the "1 of 2"
 * position. Both compare boards through BoardPin, and the list asks each board for its firmware
 * version as it is built.
 */
#include "ui/board_chooser.h"

#include "devicelink/board_pin.h"
#include "firmware/device_version.h"
#include "transfer/settings_area.h"

namespace zelvo {

namespace {

bool IsLinkBoard(const DeviceLink& link, const BoardIdentity& board) {
    // An empty device path means the link has no board to compare, so no entry is marked.
    return !link.Identity().DevicePath.empty() && BoardPin::Of(link.Identity()).Matches(board);
}

}  // namespace

std::vector<BoardChoice> AttachedBoardChoices(DeviceLink& link) {
    std::vector<BoardChoice> choices;
    for (const BoardIdentity& board : link.ListAttachedBoards().boards) {
        const std::optional<FirmwareVersion> version = ReadBoardVersion(*link.LinkTo(board));
        std::string item = IdentityText(board);
        item.insert(0, std::string(1, static_cast<char>(board.BoardType())) + "  ");
        item += "  firmware " + (version ? FirmwareVersionNumber(*version) : std::string("?"));
        if (IsLinkBoard(link, board)) {
            item += "  (in use)";
        }
        choices.push_back({board, std::move(item)});
    }
    return choices;
}

std::string BoardPlaceText(const BoardListing& listing, const BoardIdentity& board) {
    // A lone board needs no position, and one without a device path cannot be placed.
    if (listing.boards.size() < 2 || board.DevicePath.empty()) {
        return {};
    }
    const BoardPin pin = BoardPin::Of(board);
    for (size_t i = 0; i < listing.boards.size(); ++i) {
        if (pin.Matches(listing.boards[i])) {
            // Positions count from 1: index 1 among three boards gives " (2 of 3)".
            return " (" + std::to_string(i + 1) + " of " + std::to_string(listing.boards.size()) +
                   ")";
        }
    }
    return {};
}

}  // namespace zelvo
