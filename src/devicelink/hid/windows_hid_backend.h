#pragma once

#include <memory>

#include "platform/hid_backend.h"

namespace zelvo {

class DllResolver;
struct Kernel32Functions;

// The HID services of Windows: hid.dll and setupapi.dll bound at run time, overlapped transfers
// on the device handles.
std::unique_ptr<HidBackend> MakeWindowsHidBackend();
// The same with the modules found through `resolver` (which must outlive the backend) and the
// kernel32 calls taken from `kernel`; tests give stand-ins for both.
std::unique_ptr<HidBackend> MakeWindowsHidBackend(DllResolver& resolver,
                                                  const Kernel32Functions& kernel);

}  // namespace zelvo
