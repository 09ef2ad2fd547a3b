/*
 * Opens and reads a file through POSIX calls. Open sets the descriptor, kind and size that Read
 * and the accessors rely on, and the destructor closes the descriptor. Failed calls go through
 * Explain, which turns errno into a FileProblem and the system's words.
 */
#include "platform/native_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zelvo {
namespace {

void Explain(int error, FileProblem* problem, std::string* reason) {
    switch (error) {
        case ENOENT:
        // A path that runs through something other than a folder counts as missing too.
        case ENOTDIR:
            *problem = FileProblem::Missing;
            break;
        case EACCES:
        case EPERM:
            *problem = FileProblem::NoPermission;
            break;
        case EISDIR:
            *problem = FileProblem::NotAFile;
            break;
        default:
            *problem = FileProblem::ReadFailed;
            break;
    }
    *reason = std::strerror(error);
}

}  // namespace

NativeInput::~NativeInput() {
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
    }
}

bool NativeInput::Open(const std::filesystem::path& path, FileProblem* problem,
                       std::string* reason) {
    // Non-blocking only for the open itself: opening a FIFO for reading would otherwise wait for
    // a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Explain(errno, problem, reason);
        return false;
    }
    // Stored before fstat, so the destructor closes the descriptor even when Open fails below.
    handle_ = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Explain(errno, problem, reason);
        return false;
    }
    kind_ = S_ISDIR(info.st_mode)   ? Kind::Directory
            : S_ISREG(info.st_mode) ? Kind::Regular
                                    : Kind::Other;
    // Opening a directory read-only succeeds and sets no error, so EISDIR supplies the problem and
    // reason for the caller, while Open still returns true.
    if (kind_ == Kind::Directory) {
        Explain(EISDIR, problem, reason);
    }
    size_ = static_cast<uint64_t>(info.st_size);
    // With the flag cleared, later reads wait for data as usual instead of failing with EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return true;
}

long long NativeInput::Read(uint8_t* into, size_t count, FileProblem* problem,
                            std::string* reason) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), into, count);
        // May be fewer bytes than asked for; the caller loops until it gets 0.
        if (n >= 0) {
            return n;
        }
        // EINTR means a signal came before any data was read, so the same read is simply repeated.
        if (errno != EINTR) {
            Explain(errno, problem, reason);
            return -1;
        }
    }
}

}  // namespace zelvo
