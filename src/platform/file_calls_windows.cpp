#include "platform/file_calls_windows.h"

#include <windows.h>

#include "platform/file_names.h"
#include "platform/system_error_text.h"

#include <mutex>
#include <string_view>
#include <utility>

namespace zelvo {
namespace {

std::mutex sleepMutex;

FileRetrySleep& CurrentSleep() {
    static FileRetrySleep sleep = [](uint32_t ms) { ::Sleep(ms); };
    return sleep;
}

void WaitBeforeRetry(uint32_t ms) {
    FileRetrySleep sleep;
    {
        const std::lock_guard<std::mutex> lock(sleepMutex);
        sleep = CurrentSleep();
    }
    sleep(ms);
}

constexpr size_t kShortPathLimit = MAX_PATH - 12;
constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kUncStart = L"\\\\";

}  // namespace

bool IsFileBusyError(uint32_t code) {
    switch (code) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
            return true;
        default:
            return false;
    }
}

FileRetrySleep SetFileRetrySleep(FileRetrySleep sleep) {
    const std::lock_guard<std::mutex> lock(sleepMutex);
    return std::exchange(CurrentSleep(), std::move(sleep));
}

uint32_t RetryWhileFileBusy(const std::function<uint32_t()>& attempt) {
    uint32_t waited = 0;
    for (;;) {
        const uint32_t code = attempt();
        if (code == ERROR_SUCCESS || !IsFileBusyError(code) || waited >= kFileBusyRetryMs) {
            return code;
        }
        WaitBeforeRetry(kFileBusyStepMs);
        waited += kFileBusyStepMs;
    }
}

ReplaceStep StepAfterReplaceError(uint32_t code, bool targetExists) {
    // The temporary file is only thrown away while the old file is still at its name: with the
    // name free, whatever the call said, the new data belongs there.
    if (!targetExists) {
        return ReplaceStep::MoveIntoPlace;
    }
    // The replace got part way and may have left the file at the name changed: the temporary
    // file is kept for the user.
    if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        return ReplaceStep::KeepTemporary;
    }
    return ReplaceStep::Abandon;
}

uint32_t MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& file) {
    const std::wstring source = SystemPath(temporary);
    const std::wstring target = SystemPath(file);
    return RetryWhileFileBusy([&] {
        return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0
                   ? ERROR_SUCCESS
                   : ::GetLastError();
    });
}

std::optional<std::string> ReplaceByTemporary(const std::filesystem::path& file,
                                              const std::filesystem::path& temporary,
                                              const std::function<uint32_t()>& replace) {
    const uint32_t code = RetryWhileFileBusy(replace);
    if (code == ERROR_SUCCESS) {
        return std::nullopt;
    }
    const bool targetExists =
        ::GetFileAttributesW(SystemPath(file).c_str()) != INVALID_FILE_ATTRIBUTES;
    switch (StepAfterReplaceError(code, targetExists)) {
        case ReplaceStep::MoveIntoPlace: {
            // The old file is gone already: the temporary file holds the only copy of the data.
            const uint32_t moved = MoveIntoPlace(temporary, file);
            if (moved == ERROR_SUCCESS) {
                return std::nullopt;
            }
            return SystemErrorText(moved) + "; the new contents are in " + Utf8FromPath(temporary);
        }
        case ReplaceStep::KeepTemporary:
            return SystemErrorText(code) + "; the file there is left alone and the new contents " +
                   "are in " + Utf8FromPath(temporary);
        case ReplaceStep::Abandon:
            break;
    }
    ::DeleteFileW(SystemPath(temporary).c_str());
    return SystemErrorText(code);
}

std::wstring SystemPath(const std::filesystem::path& path) {
    const std::wstring& name = path.native();
    const bool unc = name.starts_with(kUncStart) || name.starts_with(L"//");
    const bool drive = name.size() > 2 && name[1] == L':' && (name[2] == L'\\' || name[2] == L'/');
    // Folders are limited to MAX_PATH less room for a file name in them.
    if (name.size() < kShortPathLimit || !(unc || drive) || name.starts_with(kLongPrefix) ||
        name.starts_with(kDevicePrefix)) {
        return name;
    }
    // The long form is passed to the file system as it is: no "." or ".." and no forward slashes.
    // A share's name ("\\server\share") goes after a prefix of its own.
    const auto normal = [](const std::wstring& part) {
        return std::filesystem::path(part).lexically_normal().make_preferred().native();
    };
    if (unc) {
        return std::wstring(kLongUncPrefix) + normal(name.substr(kUncStart.size()));
    }
    return std::wstring(kLongPrefix) + normal(name);
}

}  // namespace zelvo
