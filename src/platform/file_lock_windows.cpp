#include "platform/file_lock.h"

#include <windows.h>

#include <string>

#include "platform/file_names.h"
#include "platform/running_program.h"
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
    // One byte far beyond anything the file holds: a lock on its content would keep the others
    // from reading who holds it.
    OVERLAPPED beyond{};
    beyond.Offset = MAXDWORD;
    beyond.OffsetHigh = MAXDWORD >> 1;
    if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &beyond) ==
        0) {
        const DWORD code = ::GetLastError();
        ::CloseHandle(file);
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
            return Attempt::Busy;
        }
        *error = "Cannot lock " + Utf8FromPath(path) + ": " + SystemErrorText(code);
        return Attempt::Failed;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    // Who holds it, for those who wait; a lock whose holder cannot be named is still a lock.
    const std::string holder = std::to_string(CurrentProcessId()) + "\n";
    DWORD written = 0;
    if (::SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0) {
        ::WriteFile(file, holder.data(), static_cast<DWORD>(holder.size()), &written, nullptr);
        ::SetEndOfFile(file);
    }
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
