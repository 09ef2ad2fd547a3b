// Files on Windows held for a moment by another program, a replace that got part way, and paths
// longer than MAX_PATH.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_calls_windows.h"
#include "platform/file_names.h"
#include "platform/input_file.h"
#include "platform/replacing_write.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Puts a recording sleep in place of the real one for a test's length.
class RecordedSleeps {
  public:
    // Installs a sleep that notes the wait, runs `onSleep` if there is one and returns at once, so
    // retries cost no real time. Tests use `onSleep` to change the file's state between two
    // attempts. The lambda holds `this`; `waits` is declared before `previous_` and therefore
    // already exists when the lambda is installed.
    explicit RecordedSleeps(std::function<void()> onSleep = {})
        : previous_(SetFileRetrySleep([this, onSleep](uint32_t ms) {
              waits.push_back(ms);
              if (onSleep) {
                  onSleep();
              }
          })) {}
    // Puts the earlier sleep back, so that no later retry calls into a destroyed object.
    ~RecordedSleeps() { SetFileRetrySleep(previous_); }
    // A copy would restore the earlier sleep a second time, while the installed lambda still wrote
    // to the first object.
    RecordedSleeps(const RecordedSleeps&) = delete;
    RecordedSleeps& operator=(const RecordedSleeps&) = delete;

    uint32_t Total() const {
        uint32_t total = 0;
        for (const uint32_t ms : waits) {
            total += ms;
        }
        return total;
    }

    // The length of each wait asked for, in milliseconds and in call order.
    std::vector<uint32_t> waits;

  private:
    FileRetrySleep previous_;
};

TEST(WindowsFileCalls, EachErrorCodeDecidesRetryMoveOrKeep) {
    struct Case {
        DWORD code;
        bool busy;
        ReplaceStep withFileThere;
        ReplaceStep withNameFree;
    };
    const std::vector<Case> cases = {
        {ERROR_ACCESS_DENIED, true, ReplaceStep::Abandon, ReplaceStep::MoveIntoPlace},
        {ERROR_SHARING_VIOLATION, true, ReplaceStep::Abandon, ReplaceStep::MoveIntoPlace},
        {ERROR_LOCK_VIOLATION, true, ReplaceStep::Abandon, ReplaceStep::MoveIntoPlace},
        {ERROR_UNABLE_TO_REMOVE_REPLACED, true, ReplaceStep::Abandon, ReplaceStep::MoveIntoPlace},
        // The replace got part way: the temporary file is never thrown away. Neither is it
        // when the old file has gone from its name, whatever the call said.
        {ERROR_UNABLE_TO_MOVE_REPLACEMENT, false, ReplaceStep::KeepTemporary,
         ReplaceStep::MoveIntoPlace},
        {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, false, ReplaceStep::KeepTemporary,
         ReplaceStep::MoveIntoPlace},
        {ERROR_FILE_NOT_FOUND, false, ReplaceStep::Abandon, ReplaceStep::MoveIntoPlace},
        {ERROR_DISK_FULL, false, ReplaceStep::Abandon, ReplaceStep::MoveIntoPlace},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFileBusyError(c.code), c.busy) << c.code;
        // The flag tells whether the old file is still at its name. With the name free, each code
        // in the table leads to MoveIntoPlace, because the temporary file then holds the only
        // data.
        EXPECT_EQ(StepAfterReplaceError(c.code, true), c.withFileThere) << c.code;
        EXPECT_EQ(StepAfterReplaceError(c.code, false), c.withNameFree) << c.code;
    }
}

TEST(WindowsFileCalls, ABusyFileIsTriedAgainForAboutASecond) {
    struct Case {
        std::vector<DWORD> results;  // of the attempts in turn; the last repeats
        DWORD expected;
        size_t attempts;
    };
    // The first attempt has no wait before it, hence the added one. If the limit were 1000 and the
    // step 100, this would be 11 attempts with 10 waits between them.
    const size_t most = kFileBusyRetryMs / kFileBusyStepMs + 1;
    const std::vector<Case> cases = {
        {{ERROR_SUCCESS}, ERROR_SUCCESS, 1},
        {{ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_SUCCESS}, ERROR_SUCCESS, 3},
        {{ERROR_ACCESS_DENIED}, ERROR_ACCESS_DENIED, most},
        {{ERROR_SHARING_VIOLATION, ERROR_DISK_FULL}, ERROR_DISK_FULL, 2},
        {{ERROR_PATH_NOT_FOUND}, ERROR_PATH_NOT_FOUND, 1},
    };
    for (const Case& c : cases) {
        RecordedSleeps sleeps;
        size_t attempts = 0;
        const uint32_t code = RetryWhileFileBusy([&] {
            // The index stops at the last entry, so a list with one busy code keeps the file busy
            // for as long as it is tried.
            const DWORD result = c.results[std::min(attempts, c.results.size() - 1)];
            ++attempts;
            return result;
        });
        EXPECT_EQ(code, c.expected);
        EXPECT_EQ(attempts, c.attempts);
        // Waits fall only between attempts: none before the first, and none after a success or the
        // final failure.
        EXPECT_EQ(sleeps.waits.size(), attempts - 1);
        EXPECT_LE(sleeps.Total(), kFileBusyRetryMs);
    }
}

TEST(WindowsFileCalls, OnlyLongAbsolutePathsTakeTheLongForm) {
    const std::wstring part(100, L'a');
    // Three parts of 100 characters and two separators make 302, which is over MAX_PATH (260),
    // while each part stays short enough for a file name.
    const std::wstring longTail = part + L"\\" + part + L"\\" + part;
    struct Case {
        std::wstring path;
        std::wstring expected;
    };
    const std::vector<Case> cases = {
        {L"C:\\short\\x.dat", L"C:\\short\\x.dat"},
        {longTail, longTail},
        {L"C:\\" + longTail, L"\\\\?\\C:\\" + longTail},
        {L"C:/x/../" + part + L"/./" + part + L"/" + part, L"\\\\?\\C:\\" + longTail},
        {L"\\\\server\\share\\" + longTail, L"\\\\?\\UNC\\server\\share\\" + longTail},
        {L"\\\\?\\C:\\" + longTail, L"\\\\?\\C:\\" + longTail},
    };
    for (const Case& c : cases) {
        // Windows does not tidy a path that starts with \\?\, so this must be done first: in
        // C:/x/../ the x and the dots cancel out, "." parts go and slashes turn into backslashes.
        // A network path takes the UNC form, a path already in the long form is not prefixed
        // twice, and a relative one stays as it is however long.
        EXPECT_EQ(SystemPath(c.path), c.expected);
    }
}

TEST(WindowsFileCalls, AFileLongerThanMaxPathIsSavedAndReadBack) {
    const TempDir dir;
    std::vector<std::filesystem::path> folders = {dir.Path()};
    // Each level adds 61 characters, 60 for the name and one for the separator. They are made one
    // by one because CreateDirectoryW does not create missing parents.
    while (folders.back().native().size() < MAX_PATH) {
        folders.push_back(folders.back() / std::wstring(60, L'd'));
        ASSERT_NE(::CreateDirectoryW(SystemPath(folders.back()).c_str(), nullptr), 0)
            << ::GetLastError();
    }
    // A reference into the vector, which must not grow from here on.
    const std::filesystem::path& folder = folders.back();
    const std::filesystem::path file = folder / "profile.dat";
    const std::vector<uint8_t> first = {1, 2, 3};
    const std::vector<uint8_t> second = {4, 5};

    std::string error;
    ASSERT_TRUE(WriteFileReplacing(file, first, &error)) << error;
    // The first write creates the file and this one replaces it, so both ways of saving meet the
    // long path.
    ASSERT_TRUE(WriteFileReplacing(file, second, &error)) << error;
    const FileReadResult read = ReadInputFile(file, 10);
    EXPECT_TRUE(read) << read.message;
    EXPECT_EQ(read.bytes, second);

    // Cleared away through the long form too, which the temporary folder's own removal may not use.
    EXPECT_NE(::DeleteFileW(SystemPath(file).c_str()), 0);
    // Deepest first, since RemoveDirectoryW takes only empty folders. Index 0 is the temporary
    // folder itself, which is left to its owner.
    for (size_t i = folders.size() - 1; i > 0; --i) {
        EXPECT_NE(::RemoveDirectoryW(SystemPath(folders[i]).c_str()), 0);
    }
}

TEST(WindowsFileCalls, AReplaceThatFailsLeavesTheDataInOneNamedFile) {
    const std::vector<uint8_t> oldData = {1, 1};
    const std::vector<uint8_t> newData = {2, 2, 2};
    struct Case {
        const char* what;
        std::vector<DWORD> results;  // of the replace calls in turn
        bool removeOld;              // the replace takes the old file away before it fails
        bool holdTemporary;          // the temporary file is held shut throughout
        // Empty when no file is expected at the name.
        std::vector<uint8_t> atFile;
        // True where the new data did not reach the file's name but must not be lost.
        bool temporaryKept;
        bool reasonNamesTemporary;
    };
    const std::vector<Case> cases = {
        {"old file gone, temporary moved in",
         {ERROR_UNABLE_TO_MOVE_REPLACEMENT},
         true,
         false,
         newData,
         false,
         false},
        {"partial replace, old file still there",
         {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2},
         false,
         false,
         oldData,
         true,
         true},
        {"nothing changed", {ERROR_DISK_FULL}, false, false, oldData, false, false},
        {"old file gone, temporary cannot move",
         {ERROR_UNABLE_TO_MOVE_REPLACEMENT},
         true,
         true,
         {},
         true,
         true},
        {"held for a moment, then replaced",
         {ERROR_SHARING_VIOLATION, ERROR_SUCCESS},
         false,
         false,
         newData,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const std::filesystem::path file = dir / "profile.dat";
        const std::filesystem::path temporary = dir / "profile.dat.Ab12Cd";
        WriteFileBytes(file, oldData);
        WriteFileBytes(temporary, newData);
        // With a share mode of 0, no other open, rename or delete of the temporary file succeeds
        // until this handle is closed, so moving it into place must fail.
        const HANDLE held = c.holdTemporary
                                ? ::CreateFileW(temporary.c_str(), GENERIC_READ, 0, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                                : INVALID_HANDLE_VALUE;
        size_t calls = 0;
        RecordedSleeps sleeps;
        // The lambda plays the system's replace call: it returns the scripted code and makes the
        // change on disk that goes with it.
        const std::optional<std::string> reason = ReplaceByTemporary(file, temporary, [&] {
            const DWORD result = c.results[std::min(calls++, c.results.size() - 1)];
            if (c.removeOld) {
                // Removing a file that is already gone is no error, so a repeated call would do no
                // harm here.
                std::filesystem::remove(file);
            }
            if (result == ERROR_SUCCESS) {
                // rename() replaces an existing target, so the new data takes the old file's place
                // in one step.
                std::filesystem::rename(temporary, file);
            }
            return result;
        });
        // Closed before the checks, as the temporary file could not be read below while it is held
        // shut.
        if (held != INVALID_HANDLE_VALUE) {
            ::CloseHandle(held);
        }
        // Each scripted result is used exactly once: a busy code leads to another call, while the
        // other codes end the calls at once.
        EXPECT_EQ(calls, c.results.size());
        // A reason is given exactly when the new data is not at the file's name. A failed replace
        // whose temporary file could still be moved in counts as a success.
        EXPECT_EQ(reason.has_value(), c.atFile != newData);
        if (c.atFile.empty()) {
            EXPECT_FALSE(std::filesystem::exists(file));
        } else {
            EXPECT_EQ(ReadFileBytes(file), c.atFile);
        }
        EXPECT_EQ(std::filesystem::exists(temporary), c.temporaryKept);
        if (c.temporaryKept) {
            EXPECT_EQ(ReadFileBytes(temporary), newData);
        }
        if (reason) {
            // Where the temporary file is kept, the message must name it, or the user could not
            // find the data.
            EXPECT_EQ(reason->find(Utf8FromPath(temporary)) != std::string::npos,
                      c.reasonNamesTemporary)
                << *reason;
        }
    }
}

// A handle opened with no sharing at all, as a scanner may hold the file for a moment.
HANDLE HoldShut(const std::filesystem::path& path) {
    return ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(WindowsFileCalls, AFileHeldShutForAMomentIsWaitedFor) {
    const TempDir dir;
    const std::filesystem::path file = dir / "held.dat";
    WriteFileBytes(file, {1, 2, 3});

    HANDLE held = HoldShut(file);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        // Released at the first wait: the read goes through on the next try.
        RecordedSleeps sleeps([&] { ::CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE)); });
        const FileReadResult read = ReadInputFile(file, 10);
        ASSERT_TRUE(read) << read.message;
        EXPECT_EQ(read.bytes, (std::vector<uint8_t>{1, 2, 3}));
        // One failed open, one wait and a second open that succeeds.
        EXPECT_EQ(sleeps.waits.size(), 1u);
    }

    held = HoldShut(file);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        // A save may wait more than once, so the handle is closed only at the first wait;
        // exchange() marks it as released for the later ones.
        RecordedSleeps sleeps([&] {
            if (held != INVALID_HANDLE_VALUE) {
                ::CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE));
            }
        });
        std::string error;
        ASSERT_TRUE(WriteFileReplacing(file, std::vector<uint8_t>{7}, &error)) << error;
        EXPECT_EQ(ReadFileBytes(file), std::vector<uint8_t>{7});
        EXPECT_GE(sleeps.waits.size(), 1u);
    }
    // Shows that the save really met the held file and waited, instead of passing without a
    // conflict.
    EXPECT_EQ(held, INVALID_HANDLE_VALUE);

    // Held for longer than the waits last: the save fails, the file is as it was and no
    // temporary file is left.
    held = HoldShut(file);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        // Nothing releases the file this time, so the retries run out; the waits are recorded and
        // not slept.
        RecordedSleeps sleeps;
        std::string error;
        EXPECT_FALSE(WriteFileReplacing(file, std::vector<uint8_t>{8}, &error));
        // rfind() from position 0 matches only at the start. The reason after the colon is not
        // compared.
        EXPECT_EQ(error.rfind("Cannot write " + Utf8FromPath(file) + ": ", 0), 0u) << error;
        EXPECT_GE(sleeps.Total(), kFileBusyRetryMs);
        const FileReadResult read = ReadInputFile(file, 10);
        EXPECT_FALSE(read);
    }
    ::CloseHandle(held);
    // Read only after the handle is closed, since an open by this test would be refused as well.
    EXPECT_EQ(ReadFileBytes(file), std::vector<uint8_t>{7});
    // None of this program's temporary files ("held.dat.XXXXXX") is left. (Wine's replace call
    // leaves files of its own behind when it fails; those are not looked at.)
    for (const std::string& name : test::ListTree(dir.Path())) {
        // The dot at the end leaves held.dat itself out of the match.
        EXPECT_FALSE(name.starts_with("held.dat.")) << name;
    }
}

TEST(WindowsFileCalls, AFileAnotherProgramMayRenameIsReadAtOnce) {
    const TempDir dir;
    const std::filesystem::path file = dir / "synced.dat";
    WriteFileBytes(file, {5, 6});
    // As a sync program holds a file it may move away: every sharing allowed, deletion asked for.
    const HANDLE held = ::CreateFileW(file.c_str(), GENERIC_READ | DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Windows refuses a new open that does not share deletion while a handle with DELETE access
    // exists. The read below therefore has to allow that sharing itself.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RecordedSleeps sleeps;
    const FileReadResult read = ReadInputFile(file, 10);
    ::CloseHandle(held);
    ASSERT_TRUE(read) << read.message;
    EXPECT_EQ(read.bytes, (std::vector<uint8_t>{5, 6}));
    // No wait at all: the first open must succeed, as the other handle stays open during the whole
    // read.
    EXPECT_TRUE(sleeps.waits.empty());
}

}  // namespace
}  // namespace zelvo
