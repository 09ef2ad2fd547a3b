#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zelvo {
namespace {

FileReadResult Problem(const std::filesystem::path& path, FileProblem problem,
                       const std::string& reason) {
    FileReadResult result;
    result.problem = problem;
    result.message = "Cannot read " + path.string() + ": " + reason;
    return result;
}

FileReadResult SystemProblem(const std::filesystem::path& path, int error) {
    FileProblem problem = FileProblem::ReadFailed;
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            problem = FileProblem::Missing;
            break;
        case EACCES:
        case EPERM:
            problem = FileProblem::NoPermission;
            break;
        case EISDIR:
            problem = FileProblem::NotAFile;
            break;
        default:
            break;
    }
    return Problem(path, problem, std::strerror(error));
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

FileReadResult ReadInputFile(const std::filesystem::path& path, size_t maxBytes,
                             LongFile longFile) {
    // Non-blocking only for the open itself: opening a FIFO for reading would otherwise wait for
    // a writer.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        return SystemProblem(path, errno);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return SystemProblem(path, errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return SystemProblem(path, EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        return Problem(path, FileProblem::NotAFile, "not a regular file");
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    }
    const auto size = static_cast<uintmax_t>(info.st_size);
    if (size > maxBytes && longFile == LongFile::Refuse) {
        return Problem(path, FileProblem::TooLarge,
                       "the file is too large (" + std::to_string(size) + " bytes, at most " +
                           std::to_string(maxBytes) + ")");
    }
    FileReadResult result;
    // Read until the end rather than trust the size looked at: the file may grow meanwhile. One
    // byte past the limit tells a file that is too long.
    const size_t wanted = maxBytes + 1;
    size_t got = 0;
    while (got < wanted) {
        result.bytes.resize(std::min(wanted, std::max<size_t>(got * 2, 4096)));
        const ssize_t n = ::read(fd.Get(), result.bytes.data() + got,
                                 std::min(result.bytes.size(), wanted) - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return SystemProblem(path, errno);
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) {
        if (longFile == LongFile::Refuse) {
            return Problem(
                path, FileProblem::TooLarge,
                "the file is too large (more than " + std::to_string(maxBytes) + " bytes)");
        }
        got = maxBytes;
    }
    result.bytes.resize(got);
    if (got == 0) {
        return Problem(path, FileProblem::Empty, "the file is empty");
    }
    return result;
}

}  // namespace zelvo
