#include "devicelink/hid/windows_hid_api.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace zelvo {
namespace {

class SystemResolver final : public DllResolver {
  public:
    HMODULE Load(const char* name) override {
        // hid.dll is not one of the system's known DLLs: a plain load would look in the program's
        // own folder first and run whatever hid.dll was put there. Both modules come from the
        // system folder only.
        const std::wstring wideName(name, name + std::strlen(name));
        return ::LoadLibraryExW(wideName.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    FARPROC Procedure(HMODULE module, const char* name) override {
        return ::GetProcAddress(module, name);
    }
    void Unload(HMODULE module) override { ::FreeLibrary(module); }
};

// Binds one function pointer by name; false when the module lacks it.
template <typename Function>
bool BindFunction(DllResolver& resolver, HMODULE module, const char* name, Function& function) {
    const FARPROC procedure = resolver.Procedure(module, name);
    // The detour through the generic function pointer type tells the compiler that the cast
    // between unrelated function types is meant: the loader knows no signatures.
    function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(procedure));
    return function != nullptr;
}

}  // namespace

DllResolver& SystemDllResolver() {
    static SystemResolver resolver;
    return resolver;
}

bool HidDllBinding::Bind() {
    Release();
    if (!BindHid() || !BindSetupApi()) {
        Release();
        return false;
    }
    return true;
}

void HidDllBinding::Release() {
    functions_ = HidDllFunctions{};
    for (HMODULE* module : {&setupApi_, &hid_}) {
        if (*module != nullptr) {
            resolver_.Unload(*module);
            *module = nullptr;
        }
    }
}

bool HidDllBinding::BindHid() {
    hid_ = resolver_.Load("hid.dll");
    if (hid_ == nullptr) {
        return false;
    }
    HidDllFunctions& f = functions_;
    return BindFunction(resolver_, hid_, "HidD_GetHidGuid", f.HidD_GetHidGuid) &&
           BindFunction(resolver_, hid_, "HidD_GetAttributes", f.HidD_GetAttributes) &&
           BindFunction(resolver_, hid_, "HidD_GetPreparsedData", f.HidD_GetPreparsedData) &&
           BindFunction(resolver_, hid_, "HidD_FreePreparsedData", f.HidD_FreePreparsedData) &&
           BindFunction(resolver_, hid_, "HidP_GetCaps", f.HidP_GetCaps) &&
           BindFunction(resolver_, hid_, "HidD_GetSerialNumberString",
                        f.HidD_GetSerialNumberString) &&
           BindFunction(resolver_, hid_, "HidD_GetIndexedString", f.HidD_GetIndexedString);
}

bool HidDllBinding::BindSetupApi() {
    setupApi_ = resolver_.Load("setupapi.dll");
    if (setupApi_ == nullptr) {
        return false;
    }
    HidDllFunctions& f = functions_;
    return BindFunction(resolver_, setupApi_, "SetupDiGetClassDevsA", f.SetupDiGetClassDevsA) &&
           BindFunction(resolver_, setupApi_, "SetupDiEnumDeviceInterfaces",
                        f.SetupDiEnumDeviceInterfaces) &&
           BindFunction(resolver_, setupApi_, "SetupDiGetDeviceInterfaceDetailA",
                        f.SetupDiGetDeviceInterfaceDetailA) &&
           BindFunction(resolver_, setupApi_, "SetupDiDestroyDeviceInfoList",
                        f.SetupDiDestroyDeviceInfoList);
}

}  // namespace zelvo
