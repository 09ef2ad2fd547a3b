/*
 * Turns a Windows error code into UTF-8 text by fetching the system's wide message, converting it
 * and trimming its end.
 */
#include "platform/system_error_text.h"

#include <windows.h>

namespace zelvo {

std::string SystemErrorText(uint32_t code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and writes its address into text, hence the cast; LocalFree
    // must release it.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result;
    if (length > 0 && text != nullptr) {
        // This call only measures. The length passed leaves out the terminator, so bytes does too.
        const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr,
                                                0, nullptr, nullptr);
        result.resize(static_cast<size_t>(bytes));
        ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), result.data(), bytes,
                              nullptr, nullptr);
    }
    ::LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                               result.back() == ' ' || result.back() == '.')) {
        result.pop_back();
    }
    return result.empty() ? "Windows error " + std::to_string(code) : result;
}

}  // namespace zelvo
