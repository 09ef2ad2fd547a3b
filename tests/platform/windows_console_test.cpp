// The console on Windows: the kinds of the standard handles.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/console.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::TempDir;

// OPEN_ALWAYS creates the file when it is absent and opens it otherwise, so one helper serves both
// a new file and a device name. The caller closes the handle.
HANDLE OpenFileHandle(const std::filesystem::path& path) {
    return ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(WindowsConsole, HandleKinds) {
    EXPECT_EQ(KindOfHandle(nullptr), StreamHandleKind::Missing);
    EXPECT_EQ(KindOfHandle(INVALID_HANDLE_VALUE), StreamHandleKind::Missing);

    const TempDir dir;
    const HANDLE file = OpenFileHandle(dir / "out.txt");
    // The test must stop here on failure, since an invalid handle would be classed as Missing and
    // hide the real cause.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(KindOfHandle(file), StreamHandleKind::File);
    ::CloseHandle(file);
    // A handle closed since is one the system no longer knows.
    EXPECT_EQ(KindOfHandle(file), StreamHandleKind::Unusable);

    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_NE(::CreatePipe(&readEnd, &writeEnd, nullptr, 0), 0);
    EXPECT_EQ(KindOfHandle(writeEnd), StreamHandleKind::Pipe);
    ::CloseHandle(readEnd);
    ::CloseHandle(writeEnd);

    // NUL names a device in whatever folder the program runs, so no file is created.
    const HANDLE nul = OpenFileHandle("NUL");
    ASSERT_NE(nul, INVALID_HANDLE_VALUE);
    EXPECT_EQ(KindOfHandle(nul), StreamHandleKind::Device);
    ::CloseHandle(nul);
}

}  // namespace
}  // namespace zelvo
