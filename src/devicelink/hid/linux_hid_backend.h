#pragma once

#include <memory>
#include <string>

#include "platform/hid_backend.h"

namespace zelvo {

// Where the backend finds the kernel's view of the devices; tests point both at fixtures.
struct LinuxHidPaths {
    std::string sysfsRoot = "/sys";
    // The directory of the hidrawN nodes; interface paths are <devRoot>/hidrawN.
    std::string devRoot = "/dev";
};

// The HID services of Linux: hidraw devices, their sysfs attributes and report descriptors, and
// USB string descriptors through libusb.
std::unique_ptr<HidBackend> MakeLinuxHidBackend();
std::unique_ptr<HidBackend> MakeLinuxHidBackend(const LinuxHidPaths& paths);

}  // namespace zelvo
