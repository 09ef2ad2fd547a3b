/*
 * Answers the same questions as the POSIX version from the wide Win32 calls, so that names outside
 * the ANSI code page survive.
 */
#include "platform/running_program.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include "platform/file_names.h"

namespace zelvo {

std::vector<std::string> ProgramArguments::SystemArguments(int argc, char** argv) {
    int count = 0;
    // The wide command line is parsed again because argv holds ANSI text; argv serves only when
    // the parse fails. The array is one block, freed with a single LocalFree.
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(Utf8FromPath(std::filesystem::path(wide[i])));
    }
    ::LocalFree(wide);
    return arguments;
}

uint64_t CurrentProcessId() {
    return ::GetCurrentProcessId();
}

std::filesystem::path RunningProgramFile() {
    // The module file name; a long path needs a larger buffer than MAX_PATH.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        // A length equal to the buffer size means the name was cut, so 260 of 260 leads to another
        // try with 520.
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name);
        }
        name.resize(name.size() * 2);
    }
}

}  // namespace zelvo
