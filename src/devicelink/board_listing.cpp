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

}  // namespace zelvo
