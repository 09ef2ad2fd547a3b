/*
 * Converts names between UTF-8 and the system's path form, and opens files by such paths.
 */
#include "platform/file_names.h"

namespace zelvo {

std::filesystem::path PathFromUtf8(std::string_view name) {
    // The char8_t string makes path read the bytes as UTF-8; plain char would mean the system's
    // narrow encoding.
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
    const std::string narrow(mode);
    return ::_wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

}  // namespace zelvo
