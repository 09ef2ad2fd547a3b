#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct libusb_context;
struct libusb_device_handle;

namespace zelvo {

// String descriptors of one USB device, read raw over the default control pipe. Opening the
// device claims no interface, so the kernel's HID driver stays bound to the board.
class UsbStringReader {
  public:
    // The device at `busNumber`/`deviceAddress`; nullptr when it is not there or cannot be opened
    // (its usbfs node needs read/write access, like the hidraw node).
    static std::unique_ptr<UsbStringReader> Open(libusb_context* context, uint16_t busNumber,
                                                 uint16_t deviceAddress);
    ~UsbStringReader();
    UsbStringReader(const UsbStringReader&) = delete;
    UsbStringReader& operator=(const UsbStringReader&) = delete;

    // The index of the serial-number string; 0 when the device has none.
    uint8_t SerialNumberIndex() const { return serialNumberIndex_; }
    // The body of string descriptor `index` (the 2-byte head removed), byte for byte.
    std::optional<std::vector<uint8_t>> ReadString(uint8_t index);

  private:
    UsbStringReader(libusb_device_handle* handle, uint8_t serialNumberIndex)
        : handle_(handle), serialNumberIndex_(serialNumberIndex) {}
    std::optional<std::vector<uint8_t>> ReadDescriptorBody(uint8_t index, uint16_t languageId);

    libusb_device_handle* handle_;
    uint8_t serialNumberIndex_;
    std::optional<uint16_t> languageId_;
};

}  // namespace zelvo
