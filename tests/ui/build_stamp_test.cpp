/*
 * Checks how build.dat is kept in step with the program file's modification time. The stamp holds
 * a 32-bit build number and a 64-bit Windows file time, and RefreshBuildStamp rewrites it when the
 * stored time does not match. The remaining tests cover the cases where the stamp must stay as it
 * is, or stay absent.
 */
#include "ui/build_stamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/running_program.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Builds the expected twelve bytes with the low byte first in both fields, whatever the host's
// byte order; build 17 starts 17, 0, 0, 0.
std::vector<uint8_t> Stamp(uint32_t build, uint64_t fileTime) {
    std::vector<uint8_t> bytes(12);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(build >> (8 * i));
    }
    for (int i = 0; i < 8; ++i) {
        bytes[4 + i] = static_cast<uint8_t>(fileTime >> (8 * i));
    }
    return bytes;
}

class BuildStamp : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFileBytes(program, {0x7F, 'E', 'L', 'F'});
        // 2018-01-19 13:07:23 UTC
        const auto when = std::chrono::sys_seconds{std::chrono::seconds{1516367243}};
        std::filesystem::last_write_time(program, std::chrono::file_clock::from_sys(when));
    }
    // dir must be declared before program, whose initialiser uses it.
    TempDir dir;
    std::filesystem::path program = dir / "zelvo-config";
    // Windows file times count 100 ns steps from 1601, which lies 11644473600 s before the Unix
    // epoch: (1516367243 + 11644473600) * 10000000 gives this value.
    static constexpr uint64_t kProgramTime = 131608408430000000ULL;
};

TEST_F(BuildStamp, ProgramTimeIsAWindowsFileTime) {
    EXPECT_EQ(FileTimeOf(program), kProgramTime);
    EXPECT_EQ(FileTimeOf(dir / "missing"), std::nullopt);
}

TEST_F(BuildStamp, ShortFileWithOtherTimeIsRewrittenWithTwelveBytes) {
    WriteFileBytes(dir / "build.dat", {5, 0, 0, 0, 1, 2});
    RefreshBuildStamp(dir.Path(), program);
    EXPECT_EQ(ReadFileBytes(dir / "build.dat"), Stamp(17, kProgramTime));
}

TEST_F(BuildStamp, MatchingTimeLeavesFileUntouched) {
    const auto matching = Stamp(3, kProgramTime);
    WriteFileBytes(dir / "build.dat", matching);
    // Comparing the modification time as well catches a rewrite with the same bytes, which the
    // content check would miss.
    const auto before = std::filesystem::last_write_time(dir / "build.dat");
    RefreshBuildStamp(dir.Path(), program);
    EXPECT_EQ(ReadFileBytes(dir / "build.dat"), matching);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "build.dat"), before);
}

TEST_F(BuildStamp, MissingStampIsNeverCreated) {
    RefreshBuildStamp(dir.Path(), program);
    EXPECT_FALSE(std::filesystem::exists(dir / "build.dat"));
}

TEST_F(BuildStamp, UnknownProgramFileLeavesStampAsItIs) {
    // Without a program time there is nothing to compare with, so even a stamp of the wrong length
    // is kept.
    const std::vector<uint8_t> old = {1, 2, 3};
    WriteFileBytes(dir / "build.dat", old);
    RefreshBuildStamp(dir.Path(), dir / "no-such-program");
    EXPECT_EQ(ReadFileBytes(dir / "build.dat"), old);
}

TEST_F(BuildStamp, RunningProgramIsTheTestExecutable) {
    const auto self = RunningProgramFile();
    EXPECT_TRUE(std::filesystem::exists(self));
    EXPECT_TRUE(FileTimeOf(self).has_value());
}

}  // namespace
}  // namespace zelvo
