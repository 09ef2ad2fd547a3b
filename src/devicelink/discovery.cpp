#include <algorithm>

#include "devicelink/device_link.h"

namespace zelvo {

bool IsAcceptedBoardId(uint16_t vendorId, uint16_t productId) {
    const bool vendor = std::find(kAcceptedVendorIds.begin(), kAcceptedVendorIds.end(), vendorId) !=
                        kAcceptedVendorIds.end();
    const bool product = std::find(kAcceptedProductIds.begin(), kAcceptedProductIds.end(),
                                   productId) != kAcceptedProductIds.end();
    return vendor && product;
}

bool DeviceLink::USBDeviceDetect_Win32() {
    if (!backend_.IsBound() && !LoadDll()) {
        return false;
    }
    CloseUSBDevice();
    blockedBoards_.clear();
    bool found = false;
    for (const std::string& path : backend_.EnumerateInterfaces()) {
        const HidBackend::Handle handle = backend_.Open(path);
        if (handle == HidBackend::kInvalidHandle) {
            if (std::optional<BlockedBoard> blocked = RecogniseBlockedBoard(backend_, path)) {
                blockedBoards_.push_back(std::move(*blocked));
            }
            continue;
        }
        const auto attributes = backend_.GetAttributes(handle);
        if (!attributes || !IsAcceptedBoardId(attributes->vendorId, attributes->productId)) {
            backend_.Close(handle);
            continue;
        }
        // The first accepted device is the board; the rest of the identity is replaced only now,
        // so a failed discovery leaves the previous board's identity in place.
        identity_.VersionNumber = attributes->versionNumber;
        identity_.SerialNumber.fill(0);
        backend_.GetSerialNumberString(handle, identity_.SerialNumber);
        identity_.DoubleSend = identity_.ComputeDoubleSend();
        identity_.ThreadID = static_cast<uint8_t>((clock_.NowMs() & 0xFC) + 2);
        identity_.DevicePath = path.substr(0, BoardIdentity::kMaxPathLength);
        handle_ = handle;
        found = true;
        break;
    }
    if (!found) {
        return false;
    }
    if (const auto caps = backend_.GetCapabilities(handle_)) {
        identity_.InputReportLength = caps->inputReportByteLength;
        identity_.OutputReportLength = caps->outputReportByteLength;
    }
    CloseUSBDevice();
    return true;
}

}  // namespace zelvo
