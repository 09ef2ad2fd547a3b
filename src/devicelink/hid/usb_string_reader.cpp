/*
 * Reads raw USB string descriptors from one device through libusb control transfers. Open finds
 * the device by bus number and address, opens it and notes the index of its serial number string.
 * ReadString picks a language on its first call and keeps it for later ones, then fetches the
 * descriptor and returns its body as bytes. The context passed to Open must outlive the reader.
 */
#include "devicelink/hid/usb_string_reader.h"

#include <libusb.h>

#include <array>

#include "devicelink/hid/usb_strings.h"

namespace zelvo {
namespace {

// A descriptor's length is one byte, so this holds any string descriptor whole.
constexpr size_t kMaxDescriptorLength = 255;
// The first ReadString makes two transfers and so may block for about two seconds.
constexpr unsigned kControlTimeoutMs = 1000;
// Standard GET_DESCRIPTOR from the device to the host.
constexpr uint8_t kGetDescriptorRequestType = static_cast<uint8_t>(LIBUSB_ENDPOINT_IN) |
                                              static_cast<uint8_t>(LIBUSB_REQUEST_TYPE_STANDARD) |
                                              static_cast<uint8_t>(LIBUSB_RECIPIENT_DEVICE);

}  // namespace

std::unique_ptr<UsbStringReader> UsbStringReader::Open(libusb_context* context, uint16_t busNumber,
                                                       uint16_t deviceAddress) {
    if (context == nullptr) {
        return nullptr;
    }
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    if (count < 0) {
        return nullptr;
    }
    libusb_device_handle* handle = nullptr;
    uint8_t serialNumberIndex = 0;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device* device = list[i];
        if (libusb_get_bus_number(device) != busNumber ||
            libusb_get_device_address(device) != deviceAddress) {
            continue;
        }
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(device, &descriptor) == 0 &&
            libusb_open(device, &handle) == 0) {
            serialNumberIndex = descriptor.iSerialNumber;
        } else {
            handle = nullptr;
        }
        // Bus and address name one device, so the search ends here even when opening it failed.
        break;
    }
    // The 1 drops the list's device references; an open handle holds its own, so the device stays
    // usable.
    libusb_free_device_list(list, 1);
    if (handle == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<UsbStringReader>(new UsbStringReader(handle, serialNumberIndex));
}

UsbStringReader::~UsbStringReader() {
    libusb_close(handle_);
}

std::optional<std::vector<uint8_t>> UsbStringReader::ReadString(uint8_t index) {
    if (!languageId_) {
        // Index 0 holds the list of languages, not a string. When it cannot be read a language is
        // still chosen, and the choice is kept, so the list is not asked for again.
        const auto languageIds = ReadDescriptorBody(0, 0);
        languageId_ = languageIds ? ChooseLanguageId(std::span<const uint8_t>(*languageIds))
                                  : ChooseLanguageId(std::nullopt);
    }
    return ReadDescriptorBody(index, *languageId_);
}

std::optional<std::vector<uint8_t>> UsbStringReader::ReadDescriptorBody(uint8_t index,
                                                                        uint16_t languageId) {
    std::array<uint8_t, kMaxDescriptorLength> received{};
    // The request value carries the descriptor type in the high byte and the index in the low one:
    // type 3 and index 2 give 0x0302.
    const int length = libusb_control_transfer(
        handle_, kGetDescriptorRequestType, LIBUSB_REQUEST_GET_DESCRIPTOR,
        static_cast<uint16_t>((LIBUSB_DT_STRING << 8) | index), languageId, received.data(),
        static_cast<uint16_t>(received.size()), kControlTimeoutMs);
    if (length < 0) {
        return std::nullopt;
    }
    const auto body = StringDescriptorBody(
        std::span<const uint8_t>(received.data(), static_cast<size_t>(length)));
    if (!body) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(body->begin(), body->end());
}

}  // namespace zelvo
