#pragma once

#include <memory>

#include "platform/hid_backend.h"

namespace zelvo {

// The HID services of the system the program runs on: hidraw and libusb on Linux, hid.dll and
// setupapi.dll on Windows.
std::unique_ptr<HidBackend> MakeSystemHidBackend();

}  // namespace zelvo
