#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelvo {

// One report over an open hidraw file descriptor, bounded by poll(). Both return the wait codes
// of HidBackend: completed, time-out or failed.

// Writes the whole report, report id first. hidraw takes the report id as byte 0 even from a
// device that numbers no reports: usbhid then drops the 0 and sends the bytes after it.
int WriteHidrawReport(int fd, std::span<const uint8_t> report, uint32_t timeoutMs);

// Reads one input report into `buffer`, report id first. hidraw delivers the id only for a device
// that numbers its reports; for any other device `prependReportId` puts the 0 in front. Bytes of
// `buffer` past the report are left as they were.
int ReadHidrawReport(int fd, std::span<uint8_t> buffer, uint32_t timeoutMs, bool prependReportId);

// The report descriptor of the device behind an open hidraw descriptor; nullopt when `fd` is no
// hidraw node or the device has gone.
std::optional<std::vector<uint8_t>> ReadHidrawReportDescriptor(int fd);

}  // namespace zelvo
