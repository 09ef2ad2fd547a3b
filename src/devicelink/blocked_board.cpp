/*
 * Recognises the accepted board behind a path that failed to open, and words such failures for the
 * user as one message that ends with a hint on access.
 */
#include "devicelink/blocked_board.h"

#include <cstdio>

#include "devicelink/hid/board_access_hint.h"
#include "devicelink/protocol.h"

namespace zelvo {

std::optional<BlockedBoard> RecogniseBlockedBoard(HidBackend& backend, const std::string& path) {
    // Read before the peek, so the text still belongs to the failed open.
    const std::string reason = backend.LastOpenError();
    const std::optional<HidBackend::Attributes> attributes = backend.PeekAttributes(path);
    if (!attributes || !IsAcceptedBoardId(attributes->vendorId, attributes->productId)) {
        return std::nullopt;
    }
    return BlockedBoard{path, attributes->vendorId, attributes->productId,
                        reason.empty() ? "cannot be opened" : reason};
}

std::string BlockedBoardsText(const std::vector<BlockedBoard>& boards) {
    std::string text = boards.size() == 1 ? "A board is attached but cannot be opened:\n"
                                          : "Boards are attached but cannot be opened:\n";
    for (const BlockedBoard& board : boards) {
        char ids[40];
        // Ids 0x0400 and 0xC35C print as " (0400:c35c): ", 14 characters plus the terminator, well
        // inside the buffer.
        std::snprintf(ids, sizeof ids, " (%04x:%04x): ", board.vendorId, board.productId);
        text += "  " + board.path + ids + board.reason + "\n";
    }
    text += BoardAccessHint();
    return text;
}

}  // namespace zelvo
