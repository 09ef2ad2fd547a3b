// The "-c" mode of zelvo-config, run through the shell as a user runs it.
#include "firmware/encoder_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo {
namespace {

using test::ReadFileBytes;
using test::ReadFileText;
using test::RunIn;
using test::TempDir;
using test::WriteFileBytes;

const std::string kConfig = std::string(ZELVO_BIN_DIR) + "/zelvo-config";

class EncoderMode : public ::testing::Test {
  protected:
    TempDir dir;
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(EncoderMode, CodesFileIntoVxAndExitsZero) {
    WriteFileBytes(dir / "F", {'a', 'b', 'c', 'd'});
    EXPECT_EQ(RunIn(dir.Path(), kConfig + " -c F >out.txt 2>&1"), 0);
    EXPECT_EQ(ReadFileBytes(dir / "F.vx"), (std::vector<uint8_t>{0x61, 0x62, 0xC4, 0xC6}));
    EXPECT_TRUE(ReadFileBytes(dir / "out.txt").empty());
}

TEST_F(EncoderMode, FiveByteFileGivesFourBytes) {
    WriteFileBytes(dir / "fw.bin", {1, 2, 3, 4, 5});
    EXPECT_EQ(RunIn(dir.Path(), kConfig + " -c fw.bin"), 0);
    EXPECT_EQ(ReadFileBytes(dir / "fw.bin.vx").size(), 4u);
}

TEST_F(EncoderMode, NameIsEverythingAfterTheFirstBlank) {
    WriteFileBytes(dir / "my image.bin", {2, 0});
    // Two arguments joined by one blank give the name "my image.bin".
    EXPECT_EQ(RunIn(dir.Path(), kConfig + " -c my image.bin"), 0);
    EXPECT_EQ(ReadFileBytes(dir / "my image.bin.vx"), (std::vector<uint8_t>{2, 0}));
}

TEST_F(EncoderMode, DashCInsideAnotherArgumentIsNotTheEncoder) {
    // Once taken for "-c", this coded the state file into my-config.bin.vx and said nothing.
    WriteFileBytes(dir / "my-config.bin", {5, 0, 1, 0});
    EXPECT_EQ(RunIn(dir.Path(), kConfig + " --sim-state my-config.bin 2>err.txt"), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "my-config.bin.vx"));
    EXPECT_EQ(ReadFileText(dir / "err.txt"), "zelvo-config: --sim-state needs --simulate\n");
}

TEST_F(EncoderMode, FailuresWriteNothingAndSayWhy) {
    WriteFileBytes(dir / "empty", {});
    WriteFileBytes(dir / "fw", {1, 2});
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_directory(dir / "fw.vx");  // a directory stands where the output goes
    const std::vector<std::string> before = Listing();
    TempDir out;  // standard error goes here, so the folder's listing stays as it was
    const std::string err = " 2>'" + (out / "err.txt").string() + "'";
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    const std::string noName = "zelvo-config: -c needs the name of a plain image file: -c FILE\n";
    const Case cases[] = {
        {"-c", 2, noName},
        {"-c ''", 2, noName},
        {"-c '' fw", 2, noName},  // the name would start with a blank
        {"-c empty", 1, "zelvo-config: Cannot read empty: the file is empty\n"},
        {"-c missing.bin", 1, "zelvo-config: Cannot read missing.bin: No such file or directory\n"},
        {"-c folder", 1, "zelvo-config: Cannot read folder: Is a directory\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunIn(dir.Path(), kConfig + " " + c.args + err), c.status) << c.args;
        EXPECT_EQ(ReadFileText(out / "err.txt"), c.message) << c.args;
    }
    EXPECT_EQ(RunIn(dir.Path(), kConfig + " -c fw" + err), 1);
    EXPECT_EQ(ReadFileText(out / "err.txt").rfind("zelvo-config: Cannot write fw.vx: ", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "fw.vx"));
    EXPECT_EQ(Listing(), before);
}

}  // namespace
}  // namespace zelvo
