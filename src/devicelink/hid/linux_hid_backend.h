#pragma once

#include <memory>

#include "platform/hid_backend.h"

namespace zelvo {

// The HID services of Linux: hidraw devices, their sysfs attributes and report descriptors, and
// USB string descriptors through libusb.
std::unique_ptr<HidBackend> MakeLinuxHidBackend();

}  // namespace zelvo
