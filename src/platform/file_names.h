#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace zelvo {

// File names are UTF-8 inside the program on every system. These are the crossings to and from
// the system's own form (wide characters on Windows), so a folder named in any language works.
std::filesystem::path PathFromUtf8(std::string_view name);
std::string Utf8FromPath(const std::filesystem::path& path);

// std::fopen for a path in the system's own form.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

}  // namespace zelvo
