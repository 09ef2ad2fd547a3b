/*
 * Serves HID calls on Linux from three sources: the hidraw node for reports, sysfs for ids,
 * release number and serial, and libusb for string descriptors. Open ties a node to its sysfs
 * entry and report layout and files the result under a handle, which the other per-device calls
 * look up. Bind creates the libusb context that string reads need; without it reports and
 * attributes still work and the serial number comes from sysfs. USB readers are opened on demand
 * and have to be gone before the context is.
 */
#include "devicelink/hid/linux_hid_backend.h"

#include <fcntl.h>
#include <libusb.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "devicelink/hid/hidraw_io.h"
#include "devicelink/hid/hidraw_sysfs.h"
#include "devicelink/hid/open_devices.h"
#include "devicelink/hid/report_descriptor.h"
#include "devicelink/hid/usb_string_reader.h"
#include "devicelink/hid/usb_strings.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;

// What the backend keeps for one handle between Open and Close.
struct OpenDevice {
    // Not closed by this struct: Close and the backend's destructor do that, so erasing an entry
    // by itself would leak the descriptor.
    int fd = -1;
    std::optional<HidrawSysfsDevice> sysfs;
    std::optional<ReportLayout> layout;
    // Opened on the first string read and kept for the handle's life: the poll reads a string on
    // every tick.
    std::unique_ptr<UsbStringReader> usb;
    // Set by the first attempt whatever its outcome, so a device that cannot be opened is not
    // looked up again on each string read.
    bool usbOpenTried = false;
};

class LinuxHidBackend final : public HidBackend {
  public:
    explicit LinuxHidBackend(LinuxHidPaths paths) : paths_(std::move(paths)) {}
    ~LinuxHidBackend() override {
        // Readers go first because Release ends the libusb context they were opened on. Release
        // leaves the file descriptors alone, so they are closed here.
        for (auto& [handle, device] : devices_) {
            device.usb.reset();
            close(device.fd);
        }
        Release();
    }

    bool Bind() override {
        if (usbContext_ != nullptr) {
            return true;
        }
        if (libusb_init(&usbContext_) != 0) {
            // A null context is what IsBound, Release and UsbReader take as unbound, so a failed
            // start has to leave it null.
            usbContext_ = nullptr;
            return false;
        }
        return true;
    }

    void Release() override {
        for (auto& [handle, device] : devices_) {
            device.usb.reset();
            // Clearing the flag lets the first string read after another Bind open a new reader;
            // the hidraw descriptor and the handle stay valid throughout.
            device.usbOpenTried = false;
        }
        if (usbContext_ != nullptr) {
            libusb_exit(usbContext_);
            usbContext_ = nullptr;
        }
    }

    bool IsBound() const override { return usbContext_ != nullptr; }
    bool SpeaksToHardware() const override { return true; }

    std::vector<std::string> EnumerateInterfaces() override {
        std::vector<std::string> paths;
        // The list comes from sysfs, not from devRoot, so it can name nodes that the user may not
        // open. Numbers 0 and 3 give /dev/hidraw0 and /dev/hidraw3 with the default root.
        for (const unsigned number : ListHidrawNumbers(paths_.sysfsRoot)) {
            paths.push_back(
                (fs::path(paths_.devRoot) / ("hidraw" + std::to_string(number))).string());
        }
        return paths;
    }

    Handle Open(const std::string& path) override {
        // Several programs may hold a hidraw node at once, like the shared open of the HID
        // services; a node held exclusively, or gone, fails here.
        const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            lastOpenError_ = std::strerror(errno);
            return kInvalidHandle;
        }
        OpenDevice device;
        device.fd = fd;
        // The interface paths come from EnumerateInterfaces, so the node's name names its entry
        // under class/hidraw.
        if (const auto number = HidrawNumberFromName(fs::path(path).filename().string())) {
            // A failed lookup does not fail Open: sysfs stays empty, and then GetAttributes and
            // the string reads fail for this handle.
            device.sysfs = ResolveHidrawDevice(paths_.sysfsRoot, *number);
        }
        device.layout = ReadLayout(device);
        // Handles are reused: with 1, 2 and 3 open, closing 2 makes the next Open return 2, so a
        // handle must not be used after its Close.
        return AddOpenDevice(devices_, std::move(device));
    }

    void Close(Handle handle) override {
        const auto it = devices_.find(handle);
        if (it == devices_.end()) {
            return;
        }
        it->second.usb.reset();
        close(it->second.fd);
        devices_.erase(it);
    }

    std::optional<Attributes> GetAttributes(Handle handle) override {
        OpenDevice* device = Find(handle);
        if (device == nullptr || !device->sysfs) {
            return std::nullopt;
        }
        return SysfsAttributes(*device->sysfs);
    }

    std::string LastOpenError() const override { return lastOpenError_; }

    std::optional<Attributes> PeekAttributes(const std::string& path) override {
        // sysfs publishes the ids to everyone, also for nodes the user may not open.
        const auto number = HidrawNumberFromName(fs::path(path).filename().string());
        const auto sysfs = number ? ResolveHidrawDevice(paths_.sysfsRoot, *number) : std::nullopt;
        return sysfs ? SysfsAttributes(*sysfs) : std::nullopt;
    }

    std::optional<Capabilities> GetCapabilities(Handle handle) override {
        OpenDevice* device = Find(handle);
        if (device == nullptr || !device->layout) {
            return std::nullopt;
        }
        return Capabilities{device->layout->inputReportByteLength,
                            device->layout->outputReportByteLength};
    }

    bool GetSerialNumberString(Handle handle, std::span<uint8_t> buffer) override {
        OpenDevice* device = Find(handle);
        if (device == nullptr) {
            return false;
        }
        // The descriptor itself keeps every 16-bit character as the board sent it; the kernel's
        // copy in sysfs has been through UTF-8.
        if (UsbStringReader* usb = UsbReader(*device);
            usb != nullptr && usb->SerialNumberIndex() != 0) {
            // A failed read is not final: control falls through to the sysfs copy below, as it
            // does when the backend is unbound or the device names no serial string.
            if (const auto serial = usb->ReadString(usb->SerialNumberIndex())) {
                CopyUtf16String(*serial, buffer);
                return true;
            }
        }
        if (!device->sysfs || device->sysfs->usbDevice.empty()) {
            return false;
        }
        const auto info = ReadUsbDeviceInfo(device->sysfs->usbDevice);
        if (!info || !info->serial) {
            return false;
        }
        CopyUtf16String(Utf8ToUtf16Le(*info->serial), buffer);
        return true;
    }

    int WriteOutputReport(Handle handle, std::span<const uint8_t> report,
                          uint32_t timeoutMs) override {
        OpenDevice* device = Find(handle);
        return device == nullptr ? kWaitFailed : WriteHidrawReport(device->fd, report, timeoutMs);
    }

    int ReadInputReport(Handle handle, std::span<uint8_t> buffer, uint32_t timeoutMs) override {
        OpenDevice* device = Find(handle);
        // Without the descriptor there is no telling whether the first byte read is a report id.
        if (device == nullptr || !device->layout) {
            return kWaitFailed;
        }
        return ReadHidrawReport(device->fd, buffer, timeoutMs, !device->layout->usesReportIds);
    }

    bool GetIndexedString(Handle handle, uint32_t index, std::span<uint8_t> buffer) override {
        OpenDevice* device = Find(handle);
        // The index is narrowed to one byte below; without this check 0x101 would read string 1.
        if (device == nullptr || index > 0xFF) {
            return false;
        }
        UsbStringReader* usb = UsbReader(*device);
        if (usb == nullptr) {
            return false;
        }
        // Some strings carry binary data: the bytes go out exactly as they came in.
        const auto body = usb->ReadString(static_cast<uint8_t>(index));
        if (!body) {
            return false;
        }
        // A body longer than the buffer is cut, and bytes past a shorter one keep what the caller
        // had there. No length is reported either way.
        std::copy_n(body->begin(), std::min(body->size(), buffer.size()), buffer.begin());
        return true;
    }

  private:
    static std::optional<Attributes> SysfsAttributes(const HidrawSysfsDevice& sysfs) {
        const auto uevent = ReadSysfsFile(sysfs.hidDevice / "uevent");
        const auto id = uevent ? ParseHidUevent(*uevent) : std::nullopt;
        if (!id) {
            return std::nullopt;
        }
        Attributes attributes;
        attributes.vendorId = id->vendorId;
        attributes.productId = id->productId;
        // Only a USB device has a release number; other buses report version 0.
        if (!sysfs.usbDevice.empty()) {
            const auto usb = ReadUsbDeviceInfo(sysfs.usbDevice);
            if (!usb) {
                return std::nullopt;
            }
            attributes.versionNumber = usb->bcdDevice;
        }
        return attributes;
    }

    // Null for a handle that is not open. The pointer stays good while other devices come and go,
    // as map entries do not move, but ends with this handle's Close.
    OpenDevice* Find(Handle handle) {
        const auto it = devices_.find(handle);
        return it == devices_.end() ? nullptr : &it->second;
    }

    std::optional<ReportLayout> ReadLayout(const OpenDevice& device) const {
        // The node itself is asked first; the sysfs copy serves only when that gives nothing. A
        // descriptor that was read but does not parse is not retried from sysfs.
        std::optional<std::vector<uint8_t>> descriptor = ReadHidrawReportDescriptor(device.fd);
        if (!descriptor && device.sysfs) {
            if (const auto text = ReadSysfsFile(device.sysfs->hidDevice / "report_descriptor")) {
                descriptor.emplace(text->begin(), text->end());
            }
        }
        return descriptor ? ParseReportDescriptor(*descriptor) : std::nullopt;
    }

    UsbStringReader* UsbReader(OpenDevice& device) {
        // The flag is set only once a context and a USB path exist, so string reads made before
        // Bind do not use up the one attempt.
        if (!device.usbOpenTried && usbContext_ != nullptr && device.sysfs &&
            !device.sysfs->usbDevice.empty()) {
            device.usbOpenTried = true;
            if (const auto info = ReadUsbDeviceInfo(device.sysfs->usbDevice)) {
                device.usb =
                    UsbStringReader::Open(usbContext_, info->busNumber, info->deviceAddress);
            }
        }
        return device.usb.get();
    }

    LinuxHidPaths paths_;
    std::string lastOpenError_;
    libusb_context* usbContext_ = nullptr;
    std::map<Handle, OpenDevice> devices_;
};

}  // namespace

std::unique_ptr<HidBackend> MakeLinuxHidBackend() {
    return MakeLinuxHidBackend(LinuxHidPaths{});
}

std::unique_ptr<HidBackend> MakeLinuxHidBackend(const LinuxHidPaths& paths) {
    return std::make_unique<LinuxHidBackend>(paths);
}

}  // namespace zelvo
