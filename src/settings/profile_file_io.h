#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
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

// The temporary file a replacing write fills beside `path`: the same name with ".tmp" added.
std::filesystem::path ReplacementPath(const std::filesystem::path& path);

// Writes `bytes` to ReplacementPath(path), flushes them to the disk and only then renames the
// temporary file over `path`. When any step fails the temporary file is removed, `path` is left
// as it was and the result is false: a failed save never costs the user the file they had.
bool WriteFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace zelvo
