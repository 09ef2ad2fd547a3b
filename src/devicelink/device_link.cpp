/*
 * Manages the link's handle, its pin to one board and the retries around opening. An open uses the
 * remembered path; when that fails, a discovery may refresh identity_ and the open is tried again
 * within the caller's limit. BoardOperation pins the link in its constructor and undoes that in
 * its destructor, and the count in operations_ makes nested ones leave the pin alone.
 */
#include "devicelink/device_link.h"

namespace zelvo {

DeviceLink::DeviceLink(HidBackend& backend, Clock& clock, Diagnostics& diagnostics,
                       EventLoop* paintPump)
    : backend_(backend), clock_(clock), diagnostics_(diagnostics), paintPump_(paintPump) {}

bool DeviceLink::LoadDll() {
    // Binding again forgets an earlier binding, as reloading the libraries did.
    if (backend_.IsBound()) {
        backend_.Release();
    }
    return backend_.Bind();
}

void DeviceLink::PinBoard() {
    // Without a known board the pin is only armed. USBDeviceDetect_Win32 calls here again once it
    // has filled in the path, and that second call pins.
    if (identity_.DevicePath.empty()) {
        pin_.reset();
        pinNextBoard_ = true;
        return;
    }
    pin_ = BoardPin::Of(identity_);
    pinNextBoard_ = false;
}

void DeviceLink::PinTo(const BoardPin& pin) {
    pin_ = pin;
    pinNextBoard_ = false;
}

std::unique_ptr<DeviceLink> DeviceLink::LinkTo(const BoardIdentity& board) {
    auto link = std::make_unique<DeviceLink>(backend_, clock_, diagnostics_);
    // The copied identity gives the new link a path to open at once, without a discovery.
    link->identity_ = board;
    link->PinTo(BoardPin::Of(board));
    return link;
}

void DeviceLink::Unpin() {
    pin_.reset();
    pinNextBoard_ = false;
}

BoardOperation::BoardOperation(DeviceLink& link)
    : link_(link), previousPin_(link.Pinned()), previousArmed_(link.PinArmed()) {
    if (link_.operations_++ > 0) {
        return;
    }
    if (!previousPin_) {
        link_.PinBoard();
    }
    link_.SetLastBackup("");
}

BoardOperation::~BoardOperation() {
    if (--link_.operations_ > 0) {
        return;
    }
    link_.HoldForOperation("", nullptr);
    // An armed link stays as the operation left it: armed still, or pinned to the board its
    // discovery found.
    if (!previousPin_ && !previousArmed_) {
        link_.Unpin();
    }
}

bool DeviceLink::OpenUSBDevice() {
    CloseUSBDevice();
    if (identity_.DevicePath.empty()) {
        return false;
    }
    handle_ = backend_.Open(identity_.DevicePath);
    return DeviceOpen();
}

void DeviceLink::CloseUSBDevice() {
    if (!DeviceOpen()) {
        return;
    }
    backend_.Close(handle_);
    handle_ = HidBackend::kInvalidHandle;
}

bool DeviceLink::Redetect(int maxRedetects, int& redetects) {
    if (redetects >= maxRedetects) {
        return false;
    }
    ++redetects;
    CloseUSBDevice();
    return USBDeviceDetect_Win32();
}

bool DeviceLink::OpenBoard(int maxRedetects, int& redetects) {
    // With a limit of 1 this is open, discovery, open. A discovery that finds no board ends the
    // loop at once, even with tries left.
    while (!OpenUSBDevice()) {
        if (!Redetect(maxRedetects, redetects)) {
            return false;
        }
    }
    return true;
}

bool DeviceLink::OpenBoard(int maxRedetects) {
    int redetects = 0;
    return OpenBoard(maxRedetects, redetects);
}

}  // namespace zelvo
