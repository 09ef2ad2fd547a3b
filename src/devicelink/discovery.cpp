/*
 * Walks the HID interfaces to find accepted boards and reads what each tells of itself.
 * WalkAcceptedBoards opens and closes the handles and lends them to a visitor; the link's
 * discovery passes one that takes the first board its pin allows and stops the walk. That replaces
 * identity_, including a new exchange tag, but leaves the link without an open handle, so callers
 * open the path afterwards.
 */
#include "devicelink/discovery.h"

#include "devicelink/device_link.h"

namespace zelvo {

bool EnsureBound(HidBackend& backend) {
    return backend.IsBound() || backend.Bind();
}

void WalkAcceptedBoards(HidBackend& backend, std::vector<BlockedBoard>& blocked,
                        const AcceptedBoardVisit& visit) {
    for (const std::string& path : backend.EnumerateInterfaces()) {
        const HidBackend::Handle handle = backend.Open(path);
        if (handle == HidBackend::kInvalidHandle) {
            if (std::optional<BlockedBoard> board = RecogniseBlockedBoard(backend, path)) {
                blocked.push_back(std::move(*board));
            }
            continue;
        }
        const auto attributes = backend.GetAttributes(handle);
        // The order of the tests matters: visit runs only when the attributes were read and the id
        // is accepted. An interface that fails either test is skipped and the walk goes on.
        const bool goOn = !attributes ||
                          !IsAcceptedBoardId(attributes->vendorId, attributes->productId) ||
                          visit(handle, path, *attributes);
        // Closed even when the visitor stops the walk, so a visitor must not keep the handle.
        backend.Close(handle);
        if (!goOn) {
            return;
        }
    }
}

void ReadBoardIdentity(HidBackend& backend, HidBackend::Handle handle, const std::string& path,
                       const HidBackend::Attributes& attributes, BoardIdentity& identity) {
    identity.VendorId = attributes.vendorId;
    identity.ProductId = attributes.productId;
    identity.VersionNumber = attributes.versionNumber;
    // The remembered identity may hold a longer serial number than this board's.
    identity.SerialNumber.fill(0);
    backend.GetSerialNumberString(handle, identity.SerialNumber);
    identity.DoubleSend = identity.ComputeDoubleSend();
    identity.DevicePath = path.substr(0, BoardIdentity::kMaxPathLength);
    if (const auto caps = backend.GetCapabilities(handle)) {
        identity.InputReportLength = caps->inputReportByteLength;
        identity.OutputReportLength = caps->outputReportByteLength;
    }
}

bool DeviceLink::USBDeviceDetect_Win32() {
    if (!EnsureBound(backend_)) {
        return false;
    }
    CloseUSBDevice();
    blockedBoards_.clear();
    bool found = false;
    WalkAcceptedBoards(backend_, blockedBoards_,
                       [this, &found](HidBackend::Handle handle, const std::string& path,
                                      const HidBackend::Attributes& attributes) {
                           // Read into a copy: the identity is replaced only by the board taken,
                           // so a failed discovery leaves the previous board's in place.
                           BoardIdentity seen = identity_;
                           ReadBoardIdentity(backend_, handle, path, attributes, seen);
                           if (pin_ && !pin_->Matches(seen)) {
                               // Another board than the one the link is bound to.
                               return true;
                           }
                           identity_ = seen;
                           // Masking and adding 2 gives an even tag from 0x02 to 0xFE: a clock
                           // ending in 0x47 gives 0x44 + 2 = 0x46. Bit 0 is left for
                           // USBSendCommand to flip.
                           identity_.ThreadID = static_cast<uint8_t>((clock_.NowMs() & 0xFC) + 2);
                           found = true;
                           return false;
                       });
    // An armed link has no pin yet, so the walk took the first accepted board. PinBoard now pins
    // it and clears the flag.
    if (found && pinNextBoard_) {
        PinBoard();
    }
    return found;
}

}  // namespace zelvo
