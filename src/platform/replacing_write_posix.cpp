#include "platform/replacing_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <system_error>

#include "platform/file_names.h"

namespace zelvo {
namespace {

// As many links as the kernel itself follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;
// Names tried for the temporary file before giving up; a clash is already unlikely.
constexpr int kTemporaryNameTries = 100;
constexpr std::string_view kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kNameSuffixLength = 6;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// The file a write of a path lands in, and what is there now.
struct Target {
    std::filesystem::path file;
    bool exists = false;
    struct stat info {};
};

bool Fail(std::string* error, const std::filesystem::path& path, const std::string& reason) {
    if (error != nullptr) {
        *error = "Cannot write " + Utf8FromPath(path) + ": " + reason;
    }
    return false;
}

bool FailCode(std::string* error, const std::filesystem::path& path, int code) {
    return Fail(error, path, std::strerror(code));
}

// Follows the chain of symbolic links that starts at `path` to its end. A link whose target is
// missing ends the chain there: the write creates that target.
bool FindTarget(const std::filesystem::path& path, Target* target, std::string* error) {
    std::filesystem::path current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        if (::lstat(current.c_str(), &target->info) != 0) {
            if (errno != ENOENT) {
                return FailCode(error, path, errno);
            }
            target->file = current;
            target->exists = false;
            return true;
        }
        if (!S_ISLNK(target->info.st_mode)) {
            target->file = current;
            target->exists = true;
            return true;
        }
        std::error_code code;
        const std::filesystem::path next = std::filesystem::read_symlink(current, code);
        if (code) {
            return FailCode(error, path, code.value());
        }
        // A relative link is read from the folder the link is in.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return FailCode(error, path, ELOOP);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

bool CheckTarget(const std::filesystem::path& path, const Target& target, std::string* error) {
    const mode_t mode = target.info.st_mode;
    if (target.exists && S_ISDIR(mode)) {
        return FailCode(error, path, EISDIR);
    }
    if (target.exists && !S_ISREG(mode)) {
        // Replacing a device or a FIFO by a regular file would break whatever uses it.
        return Fail(error, path, "Not a regular file");
    }
    // The new file is made in the folder and renamed there.
    if (::access(FolderOf(target.file).c_str(), W_OK | X_OK) != 0) {
        return FailCode(error, path, errno);
    }
    if (!target.exists) {
        return true;
    }
    if (::access(target.file.c_str(), W_OK) != 0) {
        return FailCode(error, path, errno);
    }
    // Root may write anything; a file nobody may write is still one the user meant to keep.
    if ((mode & kWriteBits) == 0) {
        return Fail(error, path, "File is read-only");
    }
    return true;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

// Creates "<name>.XXXXXX" beside `file`, a name nobody else holds (O_EXCL), as the folder's
// ordinary new file: the umask decides its permission bits. -1 with errno when it cannot.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path* temporary) {
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, kNameCharacters.size() - 1);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        std::string suffix = ".";
        for (size_t i = 0; i < kNameSuffixLength; ++i) {
            suffix += kNameCharacters[pick(random)];
        }
        *temporary = file;
        *temporary += suffix;
        const int fd =
            ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The replaced file's owner and permission bits go to its successor. Only root may give a file
// away, so a failed change of owner is no reason to stop; the group is tried on its own, as a
// user may hand a file to any group they are in.
bool KeepAttributes(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    // After the owner: a change of owner clears the set-id bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Makes the rename itself survive a power cut; a failure here does not undo a finished save.
void SyncDirectoryOf(const std::filesystem::path& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool CanReplaceFile(const std::filesystem::path& path, std::string* error, bool* exists) {
    Target target;
    if (!FindTarget(path, &target, error) || !CheckTarget(path, target, error)) {
        return false;
    }
    if (exists != nullptr) {
        *exists = target.exists;
    }
    return true;
}

bool WriteFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error) {
    Target target;
    if (!FindTarget(path, &target, error) || !CheckTarget(path, target, error)) {
        return false;
    }
    std::filesystem::path temporary;
    const int fd = CreateTemporary(target.file, &temporary);
    if (fd < 0) {
        return FailCode(error, path, errno);
    }
    bool written = true;
    int code = 0;
    const auto step = [&](bool done) {
        if (written && !done) {
            written = false;
            code = errno;
        }
    };
    if (target.exists) {
        step(KeepAttributes(fd, target.info));
    }
    step(WriteAll(fd, bytes));
    step(::fsync(fd) == 0);
    step(::close(fd) == 0);
    if (written) {
        step(std::rename(temporary.c_str(), target.file.c_str()) == 0);
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return FailCode(error, path, code);
    }
    SyncDirectoryOf(target.file);
    return true;
}

}  // namespace zelvo
