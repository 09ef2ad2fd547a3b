#pragma once

// clang-format off
#include <windows.h>
// The HID and device-setup headers build on the declarations of <windows.h>.
#include <hidsdi.h>
#include <setupapi.h>
// clang-format on

namespace zelvo {

// The functions of hid.dll and setupapi.dll the backend calls. They are bound by name at run time:
// there is no import library for hid.dll, and a system without them must still start far enough
// to say so. The pointer types are those of the system's own declarations.
struct HidDllFunctions {
    // hid.dll, in the order they are bound.
    decltype(&::HidD_GetHidGuid) HidD_GetHidGuid = nullptr;
    decltype(&::HidD_GetAttributes) HidD_GetAttributes = nullptr;
    decltype(&::HidD_GetPreparsedData) HidD_GetPreparsedData = nullptr;
    decltype(&::HidD_FreePreparsedData) HidD_FreePreparsedData = nullptr;
    decltype(&::HidP_GetCaps) HidP_GetCaps = nullptr;
    decltype(&::HidD_GetSerialNumberString) HidD_GetSerialNumberString = nullptr;
    decltype(&::HidD_GetIndexedString) HidD_GetIndexedString = nullptr;
    // setupapi.dll, in the order they are bound.
    decltype(&::SetupDiGetClassDevsA) SetupDiGetClassDevsA = nullptr;
    decltype(&::SetupDiEnumDeviceInterfaces) SetupDiEnumDeviceInterfaces = nullptr;
    decltype(&::SetupDiGetDeviceInterfaceDetailA) SetupDiGetDeviceInterfaceDetailA = nullptr;
    decltype(&::SetupDiDestroyDeviceInfoList) SetupDiDestroyDeviceInfoList = nullptr;
};

// The kernel32 calls of the backend: opening devices, overlapped transfers and their events, and
// the thread's error state. They start out as the system's own functions; tests put in their own
// so that time-outs and failures of a transfer can be brought about at will.
struct Kernel32Functions {
    decltype(&::CreateFileA) CreateFileA = &::CreateFileA;
    decltype(&::CloseHandle) CloseHandle = &::CloseHandle;
    decltype(&::WriteFile) WriteFile = &::WriteFile;
    decltype(&::ReadFile) ReadFile = &::ReadFile;
    decltype(&::CreateEventA) CreateEventA = &::CreateEventA;
    decltype(&::WaitForSingleObject) WaitForSingleObject = &::WaitForSingleObject;
    decltype(&::CancelIoEx) CancelIoEx = &::CancelIoEx;
    decltype(&::GetOverlappedResult) GetOverlappedResult = &::GetOverlappedResult;
    decltype(&::GetLastError) GetLastError = &::GetLastError;
};

// Finds modules and the functions in them; the system's loader, or a test's stand-in.
class DllResolver {
  public:
    virtual ~DllResolver() = default;
    // Null when the module cannot be loaded. `name` is a file name without a folder.
    virtual HMODULE Load(const char* name) = 0;
    // Null when the module has no function of that name.
    virtual FARPROC Procedure(HMODULE module, const char* name) = 0;
    virtual void Unload(HMODULE module) = 0;
};

// LoadLibraryExW from the system folder only, GetProcAddress and FreeLibrary.
DllResolver& SystemDllResolver();

// The two modules and their functions, bound together or not at all.
class HidDllBinding {
  public:
    explicit HidDllBinding(DllResolver& resolver) : resolver_(resolver) {}
    ~HidDllBinding() { Release(); }
    HidDllBinding(const HidDllBinding&) = delete;
    HidDllBinding& operator=(const HidDllBinding&) = delete;

    // Forgets an earlier binding, then loads hid.dll and binds its functions, then setupapi.dll
    // and its functions. A missing hid.dll function fails at once, before setupapi.dll is
    // loaded. False, with nothing left loaded, when anything is missing.
    bool Bind();
    void Release();
    bool IsBound() const { return hid_ != nullptr && setupApi_ != nullptr; }
    // All null while unbound.
    const HidDllFunctions& Functions() const { return functions_; }

  private:
    bool BindHid();
    bool BindSetupApi();

    DllResolver& resolver_;
    HMODULE hid_ = nullptr;
    HMODULE setupApi_ = nullptr;
    HidDllFunctions functions_;
};

}  // namespace zelvo
