#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace zelvo {

// The temporary file a replacing write fills beside `path`: the same name with ".tmp" added.
std::filesystem::path ReplacementPath(const std::filesystem::path& path);

// Writes `bytes` to ReplacementPath(path), flushes them to the disk and only then renames the
// temporary file over `path`. When any step fails the temporary file is removed, `path` is left
// as it was, the result is false and `error` (when given) says why, naming the file: a failed save
// never costs the user the file they had.
bool WriteFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error = nullptr);

}  // namespace zelvo
