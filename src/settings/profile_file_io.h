#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace zelvo {

// Everything a profile file can hold that the program reads: the header and seven records.
inline constexpr size_t kProfileFileMaxBytes = 48 + 7 * 80;

// Up to `maxBytes` from the start of the file. Nothing when it cannot be opened or a read fails;
// a short file gives what it holds.
std::optional<std::vector<uint8_t>> ReadFileStart(const std::filesystem::path& path,
                                                  size_t maxBytes = kProfileFileMaxBytes);

// True when the file can be opened for reading.
bool FileCanBeOpened(const std::filesystem::path& path);

}  // namespace zelvo
