#pragma once

#include <cstdint>

#include "form/form.h"

namespace zelvo {

// The one-byte outcome of a device operation. Bits 0-6 pick the text, bit 7 marks an error.
enum class StatusCode : uint8_t {
    Ok = 0x00,
    UsbIoError = 0x84,
    Failed = 0x8A,
};

constexpr uint8_t kStatusErrorBit = 0x80;
constexpr uint8_t kStatusTextCount = 11;

constexpr bool IsError(StatusCode code) {
    return (static_cast<uint8_t>(code) & kStatusErrorBit) != 0;
}

// The text of bits 0-6 of the code. Indices without a text of their own read "Undefined".
const char* StatusText(StatusCode code);

// Sets the control's error flag (the status line's colour) to bit 7 of the code and writes the
// text of the code into it; answers that flag, also when the form lacks the control.
bool ShowStatus(Form& window, uint16_t controlId, StatusCode code);

}  // namespace zelvo
