#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// What the kernel publishes in sysfs about hidraw devices. Every routine takes the sysfs root so
// that tests can point it at a small fake tree.

// The identity line of a HID device's uevent: HID_ID=<bus>:<vendor>:<product> in hex.
struct HidUevent {
    uint32_t bus = 0;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};
std::optional<HidUevent> ParseHidUevent(std::string_view uevent);

// The numbers N of the hidrawN nodes under <sysfsRoot>/class/hidraw, ascending.
std::vector<unsigned> ListHidrawNumbers(const std::filesystem::path& sysfsRoot);

// The N of a node name "hidrawN"; nullopt for any other name.
std::optional<unsigned> HidrawNumberFromName(std::string_view name);

// Where the kernel keeps one hidraw node's devices.
struct HidrawSysfsDevice {
    // The HID device (uevent, report_descriptor).
    std::filesystem::path hidDevice;
    // The USB device above it (idVendor, bcdDevice, serial, busnum, devnum); empty when the HID
    // device does not sit on USB.
    std::filesystem::path usbDevice;
};
std::optional<HidrawSysfsDevice> ResolveHidrawDevice(const std::filesystem::path& sysfsRoot,
                                                     unsigned hidrawNumber);

// The attributes of a USB device directory that the HID services report.
struct UsbDeviceInfo {
    uint16_t bcdDevice = 0;
    uint16_t busNumber = 0;
    uint16_t deviceAddress = 0;
    // The `serial` attribute as the kernel prints it (UTF-8, newline removed); nullopt when the
    // device has no serial number.
    std::optional<std::string> serial;
};
std::optional<UsbDeviceInfo> ReadUsbDeviceInfo(const std::filesystem::path& usbDevice);

// A sysfs attribute file, at most `limit` bytes; nullopt when it cannot be read.
std::optional<std::string> ReadSysfsFile(const std::filesystem::path& file, size_t limit = 4096);

}  // namespace zelvo
