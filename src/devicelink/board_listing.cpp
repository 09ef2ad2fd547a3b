#include "devicelink/board_listing.h"

#include "devicelink/protocol.h"

namespace zelvo {

BoardListing ListBoards(HidBackend& backend) {
    BoardListing listing;
    if (!backend.IsBound() && !backend.Bind()) {
        return listing;
    }
    for (const std::string& path : backend.EnumerateInterfaces()) {
        const HidBackend::Handle handle = backend.Open(path);
        if (handle == HidBackend::kInvalidHandle) {
            if (std::optional<BlockedBoard> blocked = RecogniseBlockedBoard(backend, path)) {
                listing.blocked.push_back(std::move(*blocked));
            }
            continue;
        }
        const auto attributes = backend.GetAttributes(handle);
        if (attributes && IsAcceptedBoardId(attributes->vendorId, attributes->productId)) {
            BoardIdentity identity;
            identity.DevicePath = path.substr(0, BoardIdentity::kMaxPathLength);
            identity.VersionNumber = attributes->versionNumber;
            backend.GetSerialNumberString(handle, identity.SerialNumber);
            identity.DoubleSend = identity.ComputeDoubleSend();
            if (const auto caps = backend.GetCapabilities(handle)) {
                identity.InputReportLength = caps->inputReportByteLength;
                identity.OutputReportLength = caps->outputReportByteLength;
            }
            listing.boards.push_back(identity);
        }
        backend.Close(handle);
    }
    return listing;
}

}  // namespace zelvo
