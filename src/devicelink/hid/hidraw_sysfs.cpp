/*
 * Finds hidraw devices through sysfs and reads their identity from its text files.
 * ListHidrawNumbers gives the node numbers, ResolveHidrawDevice follows one to its HID device and,
 * where there is one, the USB device above it, and ReadUsbDeviceInfo reads that directory. File
 * contents pass through ReadSysfsFile and numbers through ParseDigits, which refuse what is too
 * long or malformed. The file system calls take error codes, so a failure comes back as nullopt or
 * a shorter list.
 */
#include "devicelink/hid/hidraw_sysfs.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace zelvo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHidrawPrefix = "hidraw";
constexpr std::string_view kHidIdKey = "HID_ID=";

// Accepts bare digits only: no sign, no 0x, no blanks. maxDigits is what keeps the value within 32
// bits: 8 hex digits just fit, and 9 decimal digits reach 999999999.
std::optional<uint32_t> ParseDigits(std::string_view text, unsigned base, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * base + digit;
    }
    return value;
}

std::string_view TrimLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The numeric attributes: a number and the newline the kernel prints after it.
std::optional<uint32_t> ReadNumberFile(const fs::path& file, unsigned base, size_t maxDigits) {
    const std::optional<std::string> text = ReadSysfsFile(file);
    if (!text) {
        return std::nullopt;
    }
    return ParseDigits(TrimLineEnd(*text), base, maxDigits);
}

// Compares whole path components, so /sys/ab is not below /sys/a, and a path is not below itself.
// The comparison is textual: both paths need to be canonical.
bool IsBelow(const fs::path& ancestor, const fs::path& path) {
    const auto [a, p] = std::mismatch(ancestor.begin(), ancestor.end(), path.begin(), path.end());
    return a == ancestor.end() && p != path.end();
}

bool IsUsbDeviceDirectory(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "busnum", ec) && fs::is_regular_file(dir / "devnum", ec) &&
           fs::is_regular_file(dir / "bcdDevice", ec);
}

}  // namespace

// Takes the first HID_ID line, bus:vendor:product in hex. HID_ID=0003:00001234:0000ABCD gives bus
// 3, vendor 0x1234 and product 0xABCD. If that line is malformed the result is nullopt; later
// lines are not tried.
std::optional<HidUevent> ParseHidUevent(std::string_view uevent) {
    while (!uevent.empty()) {
        const size_t end = uevent.find('\n');
        const std::string_view line = uevent.substr(0, end);
        uevent = end == std::string_view::npos ? std::string_view{} : uevent.substr(end + 1);
        if (!line.starts_with(kHidIdKey)) {
            continue;
        }
        std::string_view fields = TrimLineEnd(line.substr(kHidIdKey.size()));
        const size_t first = fields.find(':');
        const size_t second = first == std::string_view::npos ? first : fields.find(':', first + 1);
        if (second == std::string_view::npos) {
            return std::nullopt;
        }
        const auto bus = ParseDigits(fields.substr(0, first), 16, 8);
        const auto vendor = ParseDigits(fields.substr(first + 1, second - first - 1), 16, 8);
        const auto product = ParseDigits(fields.substr(second + 1), 16, 8);
        // The fields may be 8 digits wide but the ids are stored in 16 bits, so larger values are
        // refused instead of cut.
        if (!bus || !vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF) {
            return std::nullopt;
        }
        return HidUevent{*bus, static_cast<uint16_t>(*vendor), static_cast<uint16_t>(*product)};
    }
    return std::nullopt;
}

std::optional<unsigned> HidrawNumberFromName(std::string_view name) {
    if (!name.starts_with(kHidrawPrefix)) {
        return std::nullopt;
    }
    const auto number = ParseDigits(name.substr(kHidrawPrefix.size()), 10, 9);
    if (!number) {
        return std::nullopt;
    }
    return static_cast<unsigned>(*number);
}

std::vector<unsigned> ListHidrawNumbers(const fs::path& sysfsRoot) {
    std::vector<unsigned> numbers;
    std::error_code ec;
    fs::directory_iterator it(sysfsRoot / "class" / "hidraw", ec);
    // A missing directory gives an empty list; an error on the way ends the loop with the numbers
    // found so far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (const auto number = HidrawNumberFromName(it->path().filename().string())) {
            numbers.push_back(*number);
        }
    }
    // Directory order is unspecified. Sorting the numbers, not the names, puts hidraw2 before
    // hidraw10.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::optional<HidrawSysfsDevice> ResolveHidrawDevice(const fs::path& sysfsRoot,
                                                     unsigned hidrawNumber) {
    std::error_code ec;
    // Links in the root are resolved first, because the canonical device paths are compared with
    // it below.
    const fs::path root = fs::canonical(sysfsRoot, ec);
    if (ec) {
        return std::nullopt;
    }
    const fs::path node =
        root / "class" / "hidraw" / (std::string(kHidrawPrefix) + std::to_string(hidrawNumber));
    HidrawSysfsDevice device;
    device.hidDevice = fs::canonical(node / "device", ec);
    if (ec || !IsBelow(root, device.hidDevice)) {
        return std::nullopt;
    }
    // usbhid puts the HID device below the USB interface it drives, and the interface below its
    // USB device. Walking further up could land on an unrelated USB device, such as the radio
    // adapter of a Bluetooth HID device.
    const fs::path usbInterface = device.hidDevice.parent_path();
    // If the layout does not match, usbDevice is left unset and the HID device is still returned.
    if (IsBelow(root, usbInterface.parent_path()) &&
        fs::is_regular_file(usbInterface / "bInterfaceNumber", ec) &&
        IsUsbDeviceDirectory(usbInterface.parent_path())) {
        device.usbDevice = usbInterface.parent_path();
    }
    return device;
}

std::optional<UsbDeviceInfo> ReadUsbDeviceInfo(const fs::path& usbDevice) {
    // The digit limits make the 16-bit casts below lossless: 4 hex digits reach 0xFFFF, 3 decimal
    // digits 999.
    const auto bcdDevice = ReadNumberFile(usbDevice / "bcdDevice", 16, 4);
    const auto busNumber = ReadNumberFile(usbDevice / "busnum", 10, 3);
    const auto deviceAddress = ReadNumberFile(usbDevice / "devnum", 10, 3);
    if (!bcdDevice || !busNumber || !deviceAddress) {
        return std::nullopt;
    }
    UsbDeviceInfo info;
    info.bcdDevice = static_cast<uint16_t>(*bcdDevice);
    info.busNumber = static_cast<uint16_t>(*busNumber);
    info.deviceAddress = static_cast<uint16_t>(*deviceAddress);
    // The serial is optional: without a readable file the rest is still returned.
    if (const auto serial = ReadSysfsFile(usbDevice / "serial")) {
        // The kernel ends the text with one newline; anything before it belongs to the serial.
        std::string_view text = *serial;
        if (text.ends_with('\n')) {
            text.remove_suffix(1);
        }
        info.serial = std::string(text);
    }
    return info;
}

std::optional<std::string> ReadSysfsFile(const fs::path& file, size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // One byte more than allowed is asked for, to tell a file that just fits from one that is too
    // long. With a limit of 4, getting 5 bytes means nullopt, while 4 are returned.
    std::string content(limit + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // Reaching the end early sets eofbit and failbit, not badbit, so a short file is no error.
    if (in.bad()) {
        return std::nullopt;
    }
    const size_t got = static_cast<size_t>(in.gcount());
    if (got > limit) {
        return std::nullopt;
    }
    content.resize(got);
    return content;
}

}  // namespace zelvo
