#include "firmware/image_coding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::ReadFileBytes;
using test::RunIn;
using test::TempDir;
using test::WriteFileBytes;

const std::string kConfig = std::string(ZELVO_BIN_DIR) + "/zelvo-config";

TEST(ImageCoding, AbcdCodesToRunningSumAndBack) {
    const std::vector<uint8_t> plain = {'a', 'b', 'c', 'd'};
    const std::vector<uint8_t> coded = EncodeFirmwareWords(plain);
    EXPECT_EQ(coded, (std::vector<uint8_t>{0x61, 0x62, 0xC4, 0xC6}));
    EXPECT_EQ(DecodeFirmwareImage(coded), plain);
}

TEST(ImageCoding, SumsWrapAtSixteenBits) {
    const std::vector<uint8_t> plain = {0xFF, 0xFF, 0x02, 0x00, 0x10, 0x00};
    const std::vector<uint8_t> coded = EncodeFirmwareWords(plain);
    EXPECT_EQ(coded, (std::vector<uint8_t>{0xFF, 0xFF, 0x01, 0x00, 0x11, 0x00}));
    EXPECT_EQ(DecodeFirmwareImage(coded), plain);
}

TEST(ImageCoding, DecodeThenEncodeGivesEveryEvenBufferBack) {
    std::mt19937 random(7);
    for (size_t length : {0u, 2u, 4u, 10u, 1000u, 65536u}) {
        std::vector<uint8_t> buffer(length);
        for (auto& byte : buffer) {
            byte = static_cast<uint8_t>(random());
        }
        EXPECT_EQ(EncodeFirmwareWords(DecodeFirmwareImage(buffer)), buffer) << length;
        EXPECT_EQ(DecodeFirmwareImage(EncodeFirmwareWords(buffer)), buffer) << length;
    }
}

TEST(ImageCoding, OddLengthsDropOrZeroTheLastByte) {
    EXPECT_EQ(EncodeFirmwareWords(std::vector<uint8_t>{1, 0, 2, 0, 9}),
              (std::vector<uint8_t>{1, 0, 3, 0}));
    EXPECT_EQ(DecodeFirmwareImage(std::vector<uint8_t>{1, 0, 3, 0, 9}),
              (std::vector<uint8_t>{1, 0, 2, 0, 0}));
    EXPECT_EQ(DecodeFirmwareImage(std::vector<uint8_t>{7}), (std::vector<uint8_t>{0}));
}

// The "-c" mode, run as a user runs it.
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

TEST_F(EncoderMode, DashCInsideTheNameSelectsTheMode) {
    WriteFileBytes(dir / "x-c.bin", {5, 0, 1, 0});
    EXPECT_EQ(RunIn(dir.Path(), kConfig + " go x-c.bin"), 0);
    EXPECT_EQ(ReadFileBytes(dir / "x-c.bin.vx"), (std::vector<uint8_t>{5, 0, 6, 0}));
    EXPECT_FALSE(std::filesystem::exists(dir / "debug.log"));
}

TEST_F(EncoderMode, FailuresWriteNothingAndExitZero) {
    WriteFileBytes(dir / "empty", {});
    WriteFileBytes(dir / "name", {1, 2});
    const std::vector<std::string> before = Listing();
    for (const std::string args : {"-c", "-c empty", "-c missing.bin", "'-c ' name", "-c ''"}) {
        EXPECT_EQ(RunIn(dir.Path(), kConfig + " " + args), 0) << args;
    }
    EXPECT_EQ(Listing(), before);
}

TEST_F(EncoderMode, UncreatableOutputWritesNothing) {
    WriteFileBytes(dir / "fw", {1, 2});
    std::filesystem::create_directory(dir / "fw.vx");  // a directory stands where the output goes
    EXPECT_EQ(RunIn(dir.Path(), kConfig + " -c fw"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "fw.vx"));
}

}  // namespace
}  // namespace zelvo
