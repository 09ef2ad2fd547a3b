#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zelvo {

// Why a file the user named could not be taken in.
enum class FileProblem {
    None,
    Missing,       // no such file (or a folder on the way is missing)
    NotAFile,      // a directory, device, FIFO or socket
    NoPermission,  // the user may not read it
    Empty,
    TooLarge,
    ReadFailed,  // any other reason the system gave
};

struct FileReadResult {
    std::vector<uint8_t> bytes;
    FileProblem problem = FileProblem::None;
    // "Cannot read <path>: <reason>" when there is a problem, in words the user can act on.
    std::string message;

    explicit operator bool() const { return problem == FileProblem::None; }
};

// What a file longer than the caller's limit gives: a refusal, or its first bytes (formats that
// only ever look at the start of a file).
enum class LongFile { Refuse, TakeStart };

// Reads a regular file whole, up to `maxBytes`. Every file the program reads from outside comes
// through here, so each caller reports missing, unreadable, empty, oversized and non-regular files
// the same way; a FIFO or a device is refused without being read (it could block or never end).
FileReadResult ReadInputFile(const std::filesystem::path& path, size_t maxBytes,
                             LongFile longFile = LongFile::Refuse);

}  // namespace zelvo
