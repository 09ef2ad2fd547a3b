#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace zelvo {

// Whether a replacing write may go to `path`: nothing is there yet, or a regular file the user
// may write. A symbolic link counts as the file at the end of its chain. Refused, with `error`
// "Cannot write <path>: <reason>": a directory, a device, a FIFO or a socket, a read-only file (no
// write permission for the user, or no write permission bit at all, which stops root as well),
// and a path the system will not look at. `exists` (when given) tells whether a file is there.
bool CanReplaceFile(const std::filesystem::path& path, std::string* error = nullptr,
                    bool* exists = nullptr);

// Writes `bytes` to a new temporary file with a name of its own beside the file it replaces,
// flushes them to the disk and only then renames the temporary file over that file. A symbolic
// link stays a link: the file at the end of its chain is replaced, in its own folder. A replaced
// file keeps its permission bits (and its owner where the system lets us). Whatever CanReplaceFile
// refuses is left alone. When any step fails the temporary file is removed, the old file is left
// as it was, the result is false and `error` (when given) says why, naming `path`: a failed save
// never costs the user the file they had, and no other file in the folder is touched. On Windows
// a replace that got part way (the old file already gone from its name, or the system unable to
// move the new one in) keeps the temporary file, and `error` names it: the new contents survive
// in one named file.
bool WriteFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error = nullptr);

}  // namespace zelvo
