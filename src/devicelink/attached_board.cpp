#include "devicelink/attached_board.h"

namespace zelvo {

bool RebindToAttachedBoard(DeviceLink& link) {
    // Pinned, discovery finds the bound board only, under whatever path it has now.
    if (!link.Pinned() || link.USBDeviceDetect_Win32()) {
        return false;
    }
    link.Unpin();
    const bool found = link.USBDeviceDetect_Win32();
    // A failed discovery keeps the identity, which is the bound board's: the pin comes back as it
    // was.
    link.PinBoard();
    return found;
}

}  // namespace zelvo
