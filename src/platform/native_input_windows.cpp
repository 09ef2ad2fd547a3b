#include "platform/native_input.h"

#include <windows.h>

#include "platform/file_calls_windows.h"
#include "platform/system_error_text.h"

namespace zelvo {
namespace {

void Explain(DWORD error, FileProblem* problem, std::string* reason) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            *problem = FileProblem::Missing;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            *problem = FileProblem::NoPermission;
            break;
        default:
            *problem = FileProblem::ReadFailed;
            break;
    }
    *reason = SystemErrorText(error);
}

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

NativeInput::~NativeInput() {
    if (handle_ != -1) {
        ::CloseHandle(AsHandle(handle_));
    }
}

bool NativeInput::Open(const std::filesystem::path& path, FileProblem* problem,
                       std::string* reason) {
    // A folder opens only with backup semantics; it is opened so that it can be named as one.
    // Every kind of sharing is allowed, so a program that writes, renames or deletes the file at
    // the same time is not refused; one that holds the file shut is waited for a moment.
    HANDLE file = INVALID_HANDLE_VALUE;
    const DWORD code = RetryWhileFileBusy([&] {
        file = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS,
                             nullptr);
        return file == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    });
    if (code != ERROR_SUCCESS) {
        Explain(code, problem, reason);
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(file, &info) == 0) {
        Explain(::GetLastError(), problem, reason);
        return false;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        kind_ = Kind::Directory;
        *problem = FileProblem::NotAFile;
        *reason = "Is a directory";
    } else {
        kind_ = ::GetFileType(file) == FILE_TYPE_DISK ? Kind::Regular : Kind::Other;
    }
    size_ = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

long long NativeInput::Read(uint8_t* into, size_t count, FileProblem* problem,
                            std::string* reason) {
    DWORD got = 0;
    const DWORD wanted = count > MAXDWORD ? MAXDWORD : static_cast<DWORD>(count);
    // A part of the file locked by another program is waited for a moment.
    const DWORD code = RetryWhileFileBusy([&] {
        return ::ReadFile(AsHandle(handle_), into, wanted, &got, nullptr) != 0 ? ERROR_SUCCESS
                                                                               : ::GetLastError();
    });
    if (code != ERROR_SUCCESS) {
        Explain(code, problem, reason);
        return -1;
    }
    return got;
}

}  // namespace zelvo
