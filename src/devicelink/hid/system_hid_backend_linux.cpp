/*
 * Makes the hidraw and libusb backend, with its default paths, the system's HID services.
 */
#include "devicelink/hid/linux_hid_backend.h"
#include "devicelink/hid/system_hid_backend.h"

namespace zelvo {

std::unique_ptr<HidBackend> MakeSystemHidBackend() {
    return MakeLinuxHidBackend();
}

}  // namespace zelvo
