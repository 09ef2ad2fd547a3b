#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace zelvo {

inline constexpr const char* kBuildStampFile = "build.dat";
inline constexpr uint32_t kBuildStampNumber = 17;

// Last-write time of a file as a Windows file time (100-ns units since 1601-01-01 UTC), the form
// "build.dat" keeps it in.
std::optional<uint64_t> FileTimeOf(const std::filesystem::path& file);

// Keeps "build.dat" in `directory` in step with the program file: when the stored time differs
// from the program's last-write time, the file gets that time and build number 17 (12 bytes,
// little-endian). A missing or unreadable "build.dat", or a program file that cannot be looked
// up, leaves everything as it is; the file is never created.
void RefreshBuildStamp(const std::filesystem::path& directory,
                       const std::filesystem::path& programFile);

}  // namespace zelvo
