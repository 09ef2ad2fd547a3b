#pragma once

#include <cstdint>

namespace zelvo {

// The one-byte outcome of a device operation. Bits 0-6 pick the status line's text, bit 7 marks
// an error. Here rather than beside the texts so that the device link can answer in it too.
enum class StatusCode : uint8_t {
    Ok = 0x00,
    UsbIoError = 0x84,
    Failed = 0x8A,
};

constexpr uint8_t kStatusErrorBit = 0x80;

constexpr bool IsError(StatusCode code) {
    return (static_cast<uint8_t>(code) & kStatusErrorBit) != 0;
}

}  // namespace zelvo
