#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zelvo {

// What the report descriptor says about the size of the device's reports.
struct ReportLayout {
    // Byte lengths of the largest input and output report, counted like the Windows HID
    // services count them: one byte for the report id is included even when the device numbers
    // no reports. 0 when the device has no report of that direction.
    uint16_t inputReportByteLength = 0;
    uint16_t outputReportByteLength = 0;
    // True when the descriptor declares report ids; hidraw then puts the id in front of every
    // input report, otherwise input reports arrive without it.
    bool usesReportIds = false;
};

// Parses a HID report descriptor; nullopt when it is malformed (truncated item, Pop without
// Push, report id 0 or above 255, a report too long to count in 16 bits).
std::optional<ReportLayout> ParseReportDescriptor(std::span<const uint8_t> descriptor);

}  // namespace zelvo
