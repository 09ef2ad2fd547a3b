#include "platform/file_lock.h"

#include <windows.h>

#include "platform/file_names.h"
#include "platform/system_error_text.h"

namespace zelvo {

FileLock::Attempt FileLock::TryLock(const std::filesystem::path& path, std::string* error) {
    Unlock();
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = "Cannot lock " + Utf8FromPath(path) + ": " + SystemErrorText(::GetLastError());
        return Attempt::Failed;
    }
    OVERLAPPED whole{};
    if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                     MAXDWORD, &whole) == 0) {
        const DWORD code = ::GetLastError();
        ::CloseHandle(file);
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
            return Attempt::Busy;
        }
        *error = "Cannot lock " + Utf8FromPath(path) + ": " + SystemErrorText(code);
        return Attempt::Failed;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return Attempt::Taken;
}

void FileLock::Unlock() {
    if (handle_ != -1) {
        // Closing the handle releases its lock.
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = -1;
    }
}

}  // namespace zelvo
