/*
 * Makes the Windows backend the HID services of the system.
 */
#include "devicelink/hid/system_hid_backend.h"
#include "devicelink/hid/windows_hid_backend.h"

namespace zelvo {

std::unique_ptr<HidBackend> MakeSystemHidBackend() {
    return MakeWindowsHidBackend();
}

}  // namespace zelvo
