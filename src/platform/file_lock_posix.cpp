#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <string>

#include "platform/file_names.h"
#include "platform/running_program.h"

namespace zelvo {

FileLock::Attempt FileLock::TryLock(const std::filesystem::path& path, std::string* error) {
    Unlock();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = "Cannot lock " + Utf8FromPath(path) + ": " + std::strerror(errno);
        return Attempt::Failed;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) {
            return Attempt::Busy;
        }
        *error = "Cannot lock " + Utf8FromPath(path) + ": " + std::strerror(code);
        return Attempt::Failed;
    }
    handle_ = fd;
    // Who holds it, for those who wait; a lock whose holder cannot be named is still a lock.
    const std::string holder = std::to_string(CurrentProcessId()) + "\n";
    const bool named = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, holder.data(), holder.size(), 0) ==
                                                      static_cast<ssize_t>(holder.size());
    static_cast<void>(named);
    return Attempt::Taken;
}

void FileLock::Unlock() {
    if (handle_ != -1) {
        // Closing the only descriptor of the open file releases its lock.
        ::close(static_cast<int>(handle_));
        handle_ = -1;
    }
}

}  // namespace zelvo
