#include "devicelink/hid/windows_hid_backend.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>

#include "devicelink/hid/open_devices.h"
#include "devicelink/hid/windows_hid_api.h"
#include "platform/system_error_text.h"

namespace zelvo {
namespace {

class WindowsHidBackend final : public HidBackend {
  public:
    WindowsHidBackend(DllResolver& resolver, const Kernel32Functions& kernel)
        : binding_(resolver), kernel_(kernel) {}
    ~WindowsHidBackend() override {
        for (const auto& [handle, device] : devices_) {
            kernel_.CloseHandle(device);
        }
    }

    bool Bind() override { return binding_.Bind(); }
    void Release() override { binding_.Release(); }
    bool IsBound() const override { return binding_.IsBound(); }
    bool SpeaksToHardware() const override { return true; }

    std::vector<std::string> EnumerateInterfaces() override {
        std::vector<std::string> paths;
        if (!IsBound()) {
            return paths;
        }
        const HidDllFunctions& f = Hid();
        GUID hidClass{};
        f.HidD_GetHidGuid(&hidClass);
        const HDEVINFO list = f.SetupDiGetClassDevsA(&hidClass, nullptr, nullptr,
                                                     DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        if (list == INVALID_HANDLE_VALUE) {
            return paths;
        }
        for (DWORD index = 0;; ++index) {
            SP_DEVICE_INTERFACE_DATA interfaceData{};
            // The record's size as this platform lays it out (28 bytes on 32-bit, 32 on 64-bit):
            // the function checks it against its own.
            interfaceData.cbSize = sizeof(interfaceData);
            if (!f.SetupDiEnumDeviceInterfaces(list, nullptr, &hidClass, index, &interfaceData)) {
                break;
            }
            // An interface whose path cannot be read is one nobody could open: it is left out.
            if (auto path = InterfacePath(list, interfaceData)) {
                paths.push_back(std::move(*path));
            }
        }
        f.SetupDiDestroyDeviceInfoList(list);
        return paths;
    }

    Handle Open(const std::string& path) override {
        SECURITY_ATTRIBUTES security{};
        security.nLength = sizeof(security);
        security.lpSecurityDescriptor = nullptr;
        security.bInheritHandle = FALSE;
        // An existing device only: a device interface path names no file to create, and on such a
        // path open-always behaves as open-existing. Shared for reading and writing, so that the
        // system's own users of an interface do not keep us out, nor we them.
        const HANDLE device = kernel_.CreateFileA(
            path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
            &security, OPEN_EXISTING,
            FILE_FLAG_WRITE_THROUGH | FILE_FLAG_OVERLAPPED | FILE_FLAG_NO_BUFFERING, nullptr);
        if (device == INVALID_HANDLE_VALUE) {
            lastOpenError_ = SystemErrorText(kernel_.GetLastError());
            return kInvalidHandle;
        }
        // A HANDLE is pointer-sized; the callers see small numbers instead.
        return AddOpenDevice(devices_, device);
    }

    std::string LastOpenError() const override { return lastOpenError_; }

    void Close(Handle handle) override {
        const auto it = devices_.find(handle);
        if (it == devices_.end()) {
            return;
        }
        kernel_.CloseHandle(it->second);
        devices_.erase(it);
    }

    std::optional<Attributes> PeekAttributes(const std::string& path) override {
        if (!IsBound()) {
            return std::nullopt;
        }
        // Asking for neither reading nor writing opens the device for queries only: that is
        // allowed where a full open is not, also while another program holds the device.
        const HANDLE device =
            kernel_.CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
        if (device == INVALID_HANDLE_VALUE) {
            return std::nullopt;
        }
        std::optional<Attributes> attributes = ReadAttributes(device);
        kernel_.CloseHandle(device);
        return attributes;
    }

    std::optional<Attributes> GetAttributes(Handle handle) override {
        const HANDLE device = Find(handle);
        if (device == INVALID_HANDLE_VALUE || !IsBound()) {
            return std::nullopt;
        }
        return ReadAttributes(device);
    }

    std::optional<Capabilities> GetCapabilities(Handle handle) override {
        const HANDLE device = Find(handle);
        if (device == INVALID_HANDLE_VALUE || !IsBound()) {
            return std::nullopt;
        }
        const HidDllFunctions& f = Hid();
        PHIDP_PREPARSED_DATA preparsed = nullptr;
        if (!f.HidD_GetPreparsedData(device, &preparsed)) {
            return std::nullopt;
        }
        HIDP_CAPS caps{};
        const NTSTATUS status = f.HidP_GetCaps(preparsed, &caps);
        f.HidD_FreePreparsedData(preparsed);
        if (status != HIDP_STATUS_SUCCESS) {
            return std::nullopt;
        }
        return Capabilities{caps.InputReportByteLength, caps.OutputReportByteLength};
    }

    bool GetSerialNumberString(Handle handle, std::span<uint8_t> buffer) override {
        const HANDLE device = Find(handle);
        if (device == INVALID_HANDLE_VALUE || !IsBound()) {
            return false;
        }
        return Hid().HidD_GetSerialNumberString(device, buffer.data(),
                                                static_cast<ULONG>(buffer.size())) != FALSE;
    }

    int WriteOutputReport(Handle handle, std::span<const uint8_t> report,
                          uint32_t timeoutMs) override {
        return Transfer(handle, timeoutMs, [&](HANDLE device, OVERLAPPED* overlapped) {
            return kernel_.WriteFile(device, report.data(), static_cast<DWORD>(report.size()),
                                     nullptr, overlapped);
        });
    }

    int ReadInputReport(Handle handle, std::span<uint8_t> buffer, uint32_t timeoutMs) override {
        return Transfer(handle, timeoutMs, [&](HANDLE device, OVERLAPPED* overlapped) {
            return kernel_.ReadFile(device, buffer.data(), static_cast<DWORD>(buffer.size()),
                                    nullptr, overlapped);
        });
    }

    bool GetIndexedString(Handle handle, uint32_t index, std::span<uint8_t> buffer) override {
        const HANDLE device = Find(handle);
        if (device == INVALID_HANDLE_VALUE || !IsBound()) {
            return false;
        }
        // Some strings carry binary data: the bytes arrive as the board sent them.
        return Hid().HidD_GetIndexedString(device, index, buffer.data(),
                                           static_cast<ULONG>(buffer.size())) != FALSE;
    }

  private:
    const HidDllFunctions& Hid() const { return binding_.Functions(); }

    std::optional<Attributes> ReadAttributes(HANDLE device) const {
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof(attributes);
        if (!Hid().HidD_GetAttributes(device, &attributes)) {
            return std::nullopt;
        }
        return Attributes{attributes.VendorID, attributes.ProductID, attributes.VersionNumber};
    }

    HANDLE Find(Handle handle) const {
        const auto it = devices_.find(handle);
        return it == devices_.end() ? INVALID_HANDLE_VALUE : it->second;
    }

    std::optional<std::string> InterfacePath(HDEVINFO list, SP_DEVICE_INTERFACE_DATA& data) const {
        const HidDllFunctions& f = Hid();
        DWORD required = 0;
        // Asked without a buffer, the function fails and names the size it needs.
        f.SetupDiGetDeviceInterfaceDetailA(list, &data, nullptr, 0, &required, nullptr);
        constexpr size_t kPathOffset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
        if (required <= kPathOffset) {
            return std::nullopt;
        }
        // Whole DWORDs, so that the record's size field is aligned.
        const size_t bytes = std::max<size_t>(required, sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A));
        std::vector<DWORD> storage((bytes + sizeof(DWORD) - 1) / sizeof(DWORD));
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(storage.data());
        // The size field names the layout of the record's fixed part, not the buffer: 5 bytes
        // where the headers pack it (32-bit), 8 on 64-bit where the padding behind the first path
        // character counts too. The function refuses any other value.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        if (!f.SetupDiGetDeviceInterfaceDetailA(list, &data, detail, required, nullptr, nullptr)) {
            return std::nullopt;
        }
        return std::string(detail->DevicePath, strnlen(detail->DevicePath, required - kPathOffset));
    }

    // One overlapped transfer bounded by `timeoutMs`; `start` starts it on the device.
    template <typename Start>
    int Transfer(Handle handle, uint32_t timeoutMs, Start start) {
        const HANDLE device = Find(handle);
        if (device == INVALID_HANDLE_VALUE) {
            return kWaitFailed;
        }
        // Manual reset, as an overlapped transfer needs; the transfer resets it when it starts and
        // sets it when it ends.
        const HANDLE event = kernel_.CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (event == nullptr) {
            return kWaitFailed;
        }
        OVERLAPPED overlapped{};
        overlapped.hEvent = event;
        const int result = RunTransfer(device, overlapped, timeoutMs, start);
        kernel_.CloseHandle(event);
        return result;
    }

    // Starts the transfer, waits for it at most `timeoutMs` and sees it end before it returns: the
    // transfer owns the buffer and `overlapped` until then.
    template <typename Start>
    int RunTransfer(HANDLE device, OVERLAPPED& overlapped, uint32_t timeoutMs, Start start) {
        // Only a pending transfer is worth the wait. Any other failure to start (a handle whose
        // board was pulled out, a board that stalls) never sets the event.
        if (!start(device, &overlapped)) {
            if (kernel_.GetLastError() != ERROR_IO_PENDING) {
                return kWaitFailed;
            }
            const DWORD wait = kernel_.WaitForSingleObject(overlapped.hEvent, timeoutMs);
            if (wait != WAIT_OBJECT_0) {
                // Still under way: cancel this transfer alone and see it end.
                kernel_.CancelIoEx(device, &overlapped);
                DWORD transferred = 0;
                kernel_.GetOverlappedResult(device, &overlapped, &transferred, TRUE);
                return WaitCode(wait);
            }
        }
        // The transfer has ended; its own result tells whether it went through. A board pulled
        // out or a stalled report ends it with an error.
        DWORD transferred = 0;
        return kernel_.GetOverlappedResult(device, &overlapped, &transferred, FALSE)
                   ? kWaitCompleted
                   : kWaitFailed;
    }

    // The result of a wait that did not see the transfer end.
    static int WaitCode(DWORD wait) {
        switch (wait) {
            case WAIT_TIMEOUT:
                return kWaitTimeout;
            case WAIT_FAILED:
                return kWaitFailed;
            default:
                // WAIT_ABANDONED: nonzero, so the caller treats it as the failure it is.
                return static_cast<int>(wait);
        }
    }

    HidDllBinding binding_;
    Kernel32Functions kernel_;
    std::string lastOpenError_;
    std::map<Handle, HANDLE> devices_;
};

}  // namespace

std::unique_ptr<HidBackend> MakeWindowsHidBackend() {
    return MakeWindowsHidBackend(SystemDllResolver(), Kernel32Functions{});
}

std::unique_ptr<HidBackend> MakeWindowsHidBackend(DllResolver& resolver,
                                                  const Kernel32Functions& kernel) {
    return std::make_unique<WindowsHidBackend>(resolver, kernel);
}

}  // namespace zelvo
