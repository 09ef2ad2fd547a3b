#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelvo {

// The HID services the device link needs: enumeration, opening a device path, its attributes,
// report lengths and strings, and one report in either direction.
class HidBackend {
  public:
    using Handle = int;
    static constexpr Handle kInvalidHandle = -1;

    // Wait codes of a report transfer.
    static constexpr int kWaitCompleted = 0;
    static constexpr int kWaitTimeout = 0x102;
    static constexpr int kWaitFailed = -1;

    struct Attributes {
        uint16_t vendorId = 0;
        uint16_t productId = 0;
        uint16_t versionNumber = 0;
    };
    // Report lengths as the HID services count them: the report id byte included.
    struct Capabilities {
        uint16_t inputReportByteLength = 0;
        uint16_t outputReportByteLength = 0;
    };

    virtual ~HidBackend() = default;

    // Binds and initialises the services; false when they are not available.
    virtual bool Bind() = 0;
    virtual void Release() = 0;
    virtual bool IsBound() const = 0;
    // True when the devices behind this backend are real hardware.
    virtual bool SpeaksToHardware() const = 0;

    // The device interface paths of all HID interfaces present, in enumeration order.
    virtual std::vector<std::string> EnumerateInterfaces() = 0;
    // kInvalidHandle when the path cannot be opened (gone, held exclusively, or not ours to open).
    virtual Handle Open(const std::string& path) = 0;
    // The system's reason for the last Open that failed ("Permission denied"); empty when the
    // backend cannot tell.
    virtual std::string LastOpenError() const { return {}; }
    // The attributes of an interface as far as the system tells them without opening it, so that
    // a board the user may not open is still recognised; none where that takes an open.
    virtual std::optional<Attributes> PeekAttributes(const std::string& path) {
        static_cast<void>(path);
        return std::nullopt;
    }
    virtual void Close(Handle handle) = 0;
    virtual std::optional<Attributes> GetAttributes(Handle handle) = 0;
    virtual std::optional<Capabilities> GetCapabilities(Handle handle) = 0;
    // The serial-number string as raw UTF-16LE bytes into `buffer` (zero-terminated when it fits).
    virtual bool GetSerialNumberString(Handle handle, std::span<uint8_t> buffer) = 0;
    // Writes one output report (report id first); returns a wait code.
    virtual int WriteOutputReport(Handle handle, std::span<const uint8_t> report,
                                  uint32_t timeoutMs) = 0;
    // Reads one input report (report id first) into `buffer`; returns a wait code.
    virtual int ReadInputReport(Handle handle, std::span<uint8_t> buffer, uint32_t timeoutMs) = 0;
    // The raw bytes of string `index` into `buffer`, without any character conversion.
    virtual bool GetIndexedString(Handle handle, uint32_t index, std::span<uint8_t> buffer) = 0;
};

}  // namespace zelvo
