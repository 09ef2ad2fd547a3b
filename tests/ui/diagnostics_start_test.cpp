/*
 * Checks when diagnostics are switched on and where their output goes. StartDiagnostics turns them
 * on if debug.cmd is in the given folder or the caller forces it, and then directs output to a
 * fresh debug.log there. Otherwise, or if the log cannot be opened, the level stays 0 and output
 * stays on stdout.
 */
#include "ui/diagnostics_start.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_names.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::ReadFileText;
using test::TempDir;
using test::WriteFileBytes;

TEST(Diagnostics, OffWithoutSwitchFile) {
    TempDir dir;
    Diagnostics diagnostics;
    StartDiagnostics(diagnostics, false, dir.Path());
    EXPECT_EQ(diagnostics.DebugLevel(), 0);
    EXPECT_EQ(diagnostics.Out(), stdout);
    EXPECT_FALSE(std::filesystem::exists(dir / "debug.log"));
}

TEST(Diagnostics, EmptySwitchFileStartsNewEmptyLog) {
    TempDir dir;
    WriteFileBytes(dir / "debug.cmd", {});
    // Text from an earlier run, which the start must discard and not append to.
    WriteFileBytes(dir / "debug.log", {'o', 'l', 'd'});
    Diagnostics diagnostics;
    StartDiagnostics(diagnostics, false, dir.Path());
    EXPECT_EQ(diagnostics.DebugLevel(), 1);
    EXPECT_EQ(ReadFileText(dir / "debug.log"), "");
    diagnostics.Trace("line %d\n", 1);
    diagnostics.CloseOutput();
    EXPECT_EQ(ReadFileText(dir / "debug.log"), "line 1\n");
}

TEST(Diagnostics, ForcedStartLaterInARunBeginsAnEmptyLog) {
    TempDir dir;
    Diagnostics diagnostics;
    StartDiagnostics(diagnostics, true, dir.Path());
    ASSERT_EQ(diagnostics.DebugLevel(), 1);
    diagnostics.Trace("before\n");
    // Read while the log is still open, so a trace has to reach the file at once and not wait in a
    // buffer.
    EXPECT_EQ(ReadFileText(dir / "debug.log"), "before\n");

    StartDiagnostics(diagnostics, true, dir.Path());
    EXPECT_EQ(ReadFileText(dir / "debug.log"), "");
    diagnostics.Trace("after\n");
    EXPECT_EQ(ReadFileText(dir / "debug.log"), "after\n");
}

TEST(Diagnostics, TracesOnlyWhileOnButWritesAlways) {
    TempDir dir;
    std::FILE* file = OpenFile(dir / "out", "wb");
    ASSERT_NE(file, nullptr);
    {
        Diagnostics diagnostics(file);
        diagnostics.Trace("hidden\n");
        diagnostics.Write("message %s\n", "line");
        diagnostics.SetDebugLevel(1);
        diagnostics.Trace("shown\n");
    }
    // The test closes the file itself after the Diagnostics object is gone, so that object must
    // not close a stream it was handed.
    std::fclose(file);
    EXPECT_EQ(ReadFileText(dir / "out"), "message line\nshown\n");
}

TEST(Diagnostics, LogThatCannotBeCreatedLeavesDiagnosticsOff) {
    TempDir dir;
    WriteFileBytes(dir / "debug.cmd", {});
    // A directory named like the log cannot be removed as a file nor opened for writing.
    std::filesystem::create_directory(dir / "debug.log");
    // The file inside matters: std::filesystem::remove would delete an empty directory, and the
    // log could then be created after all.
    WriteFileBytes(dir / "debug.log" / "keep", {1});
    Diagnostics diagnostics;
    StartDiagnostics(diagnostics, false, dir.Path());
    EXPECT_EQ(diagnostics.DebugLevel(), 0);
    EXPECT_EQ(diagnostics.Out(), stdout);
}

}  // namespace
}  // namespace zelvo
