/*
 * Lists the accepted boards the backend finds, those that open with their identity and the others
 * as blocked, and looks one up by path or serial.
 */
#include "devicelink/board_listing.h"

#include "devicelink/discovery.h"

namespace zelvo {

BoardListing ListBoards(HidBackend& backend) {
    BoardListing listing;
    if (!EnsureBound(backend)) {
        return listing;
    }
    WalkAcceptedBoards(backend, listing.blocked,
                       [&backend, &listing](HidBackend::Handle handle, const std::string& path,
                                            const HidBackend::Attributes& attributes) {
                           BoardIdentity& identity = listing.boards.emplace_back();
                           ReadBoardIdentity(backend, handle, path, attributes, identity);
                           return true;
                       });
    return listing;
}

const BoardIdentity* FindListedBoard(const BoardListing& listing, std::string_view selector) {
    // Without this, an empty selector would match a board whose serial is empty.
    if (selector.empty()) {
        return nullptr;
    }
    for (const BoardIdentity& board : listing.boards) {
        // 255 / 2 = 127 characters cover the whole serial; the default of 22 could cut it short.
        if (board.DevicePath == selector ||
            board.SerialText(BoardIdentity::kSerialBufferBytes / 2) == selector) {
            return &board;
        }
    }
    return nullptr;
}

}  // namespace zelvo
