/*
 * Saves a file by writing a sibling temporary, flushing and closing it, then renaming it over the
 * destination, so the old contents keep their name until the new ones have been flushed. Once the
 * temporary is open, an error in these steps removes it and reports the first failure's code. The
 * folder is synced last, after the rename it has to cover.
 */
#include "platform/replacing_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zelvo {
namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part: if 4 of 10 bytes go out, the loop continues with the
        // remaining 6.
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself survive a power cut; a failure here does not undo a finished save.
void SyncDirectoryOf(const std::filesystem::path& path) {
    std::filesystem::path directory = path.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool Fail(std::string* error, const std::filesystem::path& path, int code) {
    if (error != nullptr) {
        *error = "Cannot write " + path.string() + ": " + std::strerror(code);
    }
    return false;
}

}  // namespace

std::filesystem::path ReplacementPath(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    return temporary;
}

bool WriteFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error) {
    const std::filesystem::path temporary = ReplacementPath(path);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return Fail(error, path, errno);
    }
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close and unlink, which may overwrite errno; it means something only when
    // written is false.
    int code = errno;
    // Close can still report a write error, but an earlier failure keeps its own code.
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        code = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return Fail(error, path, code);
    }
    SyncDirectoryOf(path);
    return true;
}

}  // namespace zelvo
