#include <windows.h>

#include <optional>
#include <random>
#include <string_view>

#include "platform/file_calls_windows.h"
#include "platform/file_names.h"
#include "platform/replacing_write.h"
#include "platform/system_error_text.h"

namespace zelvo {
namespace {

// Names tried for the temporary file before giving up; a clash is already unlikely.
constexpr int kTemporaryNameTries = 100;
constexpr std::wstring_view kNameCharacters =
    L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kNameSuffixLength = 6;

bool Fail(std::string* error, const std::filesystem::path& path, const std::string& reason) {
    if (error != nullptr) {
        *error = "Cannot write " + Utf8FromPath(path) + ": " + reason;
    }
    return false;
}

bool FailCode(std::string* error, const std::filesystem::path& path, DWORD code) {
    return Fail(error, path, SystemErrorText(code));
}

// The file a write of `path` lands in: a symbolic link is followed to the file it names, so the
// link stays a link. False when the system will not say.
bool FindTarget(const std::filesystem::path& path, std::filesystem::path* file, bool* exists,
                std::string* error) {
    std::error_code code;
    const auto status = std::filesystem::symlink_status(path, code);
    if (code && status.type() != std::filesystem::file_type::not_found) {
        return Fail(error, path, code.message());
    }
    // Whole paths from here on: the replace call is not given a name relative to the working
    // folder (Wine refuses those).
    *file = std::filesystem::absolute(path, code);
    if (code) {
        return Fail(error, path, code.message());
    }
    if (status.type() == std::filesystem::file_type::symlink) {
        *file = std::filesystem::weakly_canonical(path, code);
        if (code) {
            return Fail(error, path, code.message());
        }
    }
    const DWORD attributes = ::GetFileAttributesW(SystemPath(*file).c_str());
    *exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!*exists) {
        const DWORD missing = ::GetLastError();
        if (missing != ERROR_FILE_NOT_FOUND) {
            return FailCode(error, path, missing);
        }
        return true;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Fail(error, path, "Is a directory");
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return Fail(error, path, "File is read-only");
    }
    return true;
}

// A device name ("COM1", "NUL", "\\.\...") opens as a character device, never a disk file.
bool IsDiskFile(const std::filesystem::path& file, std::string* error,
                const std::filesystem::path& path) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    const DWORD code = RetryWhileFileBusy([&] {
        handle = ::CreateFileW(SystemPath(file).c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return handle == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    });
    if (code != ERROR_SUCCESS) {
        return FailCode(error, path, code);
    }
    const DWORD type = ::GetFileType(handle);
    ::CloseHandle(handle);
    if (type != FILE_TYPE_DISK) {
        // Replacing a device by a regular file would break whatever uses it.
        return Fail(error, path, "Not a regular file");
    }
    return true;
}

// The file a write of `path` lands in, when it may be replaced: absent, or a disk file that is
// neither read-only nor a folder.
bool FindReplaceableTarget(const std::filesystem::path& path, std::filesystem::path* file,
                           bool* exists, std::string* error) {
    return FindTarget(path, file, exists, error) && (!*exists || IsDiskFile(*file, error, path));
}

HANDLE CreateTemporary(const std::filesystem::path& file, std::filesystem::path* temporary) {
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, kNameCharacters.size() - 1);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        std::wstring suffix = L".";
        for (size_t i = 0; i < kNameSuffixLength; ++i) {
            suffix += kNameCharacters[pick(random)];
        }
        *temporary = file;
        *temporary += suffix;
        const HANDLE handle =
            ::CreateFileW(SystemPath(*temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) {
            return handle;
        }
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE handle, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const DWORD piece = bytes.size() > MAXDWORD ? MAXDWORD : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (::WriteFile(handle, bytes.data(), piece, &written, nullptr) == 0) {
            return false;
        }
        bytes = bytes.subspan(written);
    }
    return true;
}

}  // namespace

bool CanReplaceFile(const std::filesystem::path& path, std::string* error, bool* exists) {
    std::filesystem::path file;
    bool there = false;
    if (!FindReplaceableTarget(path, &file, &there, error)) {
        return false;
    }
    if (exists != nullptr) {
        *exists = there;
    }
    return true;
}

bool WriteFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error) {
    std::filesystem::path file;
    bool exists = false;
    if (!FindReplaceableTarget(path, &file, &exists, error)) {
        return false;
    }
    std::filesystem::path temporary;
    const HANDLE handle = CreateTemporary(file, &temporary);
    if (handle == INVALID_HANDLE_VALUE) {
        return FailCode(error, path, ::GetLastError());
    }
    DWORD code = ERROR_SUCCESS;
    if (!WriteAll(handle, bytes) || ::FlushFileBuffers(handle) == 0) {
        code = ::GetLastError();
    }
    ::CloseHandle(handle);
    if (code != ERROR_SUCCESS) {
        ::DeleteFileW(SystemPath(temporary).c_str());
        return FailCode(error, path, code);
    }
    const std::wstring target = SystemPath(file);
    const std::wstring source = SystemPath(temporary);
    if (!exists) {
        code = MoveIntoPlace(temporary, file);
        if (code != ERROR_SUCCESS) {
            ::DeleteFileW(source.c_str());
            return FailCode(error, path, code);
        }
        return true;
    }
    // The replace call keeps the old file's attributes and security on its successor.
    const std::optional<std::string> reason = ReplaceByTemporary(file, temporary, [&] {
        return ::ReplaceFileW(target.c_str(), source.c_str(), nullptr,
                              REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                   ? ERROR_SUCCESS
                   : ::GetLastError();
    });
    return !reason || Fail(error, path, *reason);
}

}  // namespace zelvo
