/*
 * Checks the sample firmware images from three sides: the embedded resources, the committed files
 * and the text that marks a sample. A table holds the expected marker offsets, length and version
 * of each image, and ProgramOf turns a resource into the program bytes that the tests compare with
 * it. The version tests go on to play a board through fake memory. Tests on embedded images are
 * skipped when the build carries other firmware; the last two run in either case.
 */
#include "firmware/sample_images.h"

#include <gtest/gtest.h>

#include "firmware/board_version.h"
#include "firmware/elf_image.h"
#include "firmware/image_version.h"
#include "firmware/markers.h"
#include "firmware/version_block.h"
#include "firmware_test_support.h"
#include "platform/embedded_resources.h"
#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo {
namespace {

using test::FakeBoardMemory;

// Where the upload and the version reads find each part of the samples (offsets in the program
// buffer), and the versions chosen for them.
struct SampleLayout {
    uint16_t id;
    const char* boardType;
    // Offsets of the markers; an empty one states that the marker must be absent, because the
    // search result is compared with it directly.
    std::optional<size_t> appStart, version, appEnd, info, bootEnd;
    // Counts the program bytes, which is kept apart from the size of the buffer holding them.
    size_t length;
    FirmwareVersion imageVersion;
};

// Tests below pick entries by index, so a new layout belongs at the end. In the ELF samples the
// length 0x7804 is the end marker at 0x7800 plus its four bytes.
const SampleLayout kLayouts[] = {
    {19977, "R", std::nullopt, 0x7014, 0x7800, 0x2100, 0x2400, 0x7804, {7, 2, 7, 40}},
    {19995, "U", 0x2002, 0x2010, 0x2400, 0x2100, std::nullopt, 0x2420, {7, 1, 0, 20}},
    {19996, "B", 0x2002, 0x2010, 0x2400, 0x2100, std::nullopt, 0x2420, {7, 1, 0, 21}},
    {19986, "L", std::nullopt, 0x7014, 0x7800, 0x0100, 0x0400, 0x7804, {7, 2, 3, 12}},
};

// The program bytes the upload works on, from the embedded resource.
FirmwareImage ProgramOf(const SampleLayout& layout, const Diagnostics& diagnostics) {
    const std::optional<std::vector<uint8_t>> plain =
        ReadFirmwareResource(EmbeddedResources(), layout.id);
    // ASSERT_TRUE returns without a value and cannot be used in a function that returns one. The
    // failure is recorded here, and the early return keeps the empty optional from being
    // dereferenced.
    EXPECT_TRUE(plain) << layout.id;
    if (!plain) {
        return {};
    }
    // The family decides the format: family U resources are converted from HEX text, the others
    // are loaded as ELF.
    const BoardFamily family = BoardFamilyOf(BoardWithSerial(layout.boardType));
    if (family == BoardFamily::U) {
        HexProgram program = ConvertHexProgram(*plain, diagnostics);
        return FirmwareImage{std::move(program.bytes), program.length};
    }
    std::optional<FirmwareImage> image = LoadElfImage(*plain, family);
    EXPECT_TRUE(image) << layout.id;
    return image ? *image : FirmwareImage{};
}

class EmbeddedSamples : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so the fixed offsets and versions
        // are not compared with images they do not describe.
        if (!EmbeddedFirmwareIsSample()) {
            GTEST_SKIP() << "this build carries real firmware images";
        }
    }
    Diagnostics quiet;
};

TEST_F(EmbeddedSamples, EveryImageHasItsPartsWhereTheUploadLooks) {
    for (const SampleLayout& layout : kLayouts) {
        SCOPED_TRACE(layout.id);
        const FirmwareImage image = ProgramOf(layout, quiet);
        const std::span<const uint8_t> bytes = image.bytes;
        EXPECT_EQ(image.length, layout.length);
        EXPECT_EQ(FindMarker(bytes, APP_START_MARK), layout.appStart);
        EXPECT_EQ(FindMarker(bytes, VERSION_MARK), layout.version);
        EXPECT_EQ(FindMarker(bytes, APP_END_MARK), layout.appEnd);
        EXPECT_EQ(FindMarker(bytes, INFO_MARK), layout.info);
        EXPECT_EQ(FindMarker(bytes, BOOT_END_MARK), layout.bootEnd);
        EXPECT_TRUE(IsSampleFirmwareImage(bytes));
        const std::optional<InfoBlock> info = FindInfoBlock(bytes);
        // This has to be an ASSERT, as the next line dereferences the result.
        ASSERT_TRUE(info);
        EXPECT_EQ(bytes[info->offset + InfoBlock::CharOffset(0)], layout.boardType[0]);
    }
}

TEST_F(EmbeddedSamples, FamilyUChecksumSlotIsFreeAndTheUploadRangeIsInTheImage) {
    for (const SampleLayout& layout : {kLayouts[1], kLayouts[2]}) {
        const FirmwareImage image = ProgramOf(layout, quiet);
        // Part start 0x2000, checksum at 0x200A, bytes sent up to APP_END_MARK + 2 + 16.
        EXPECT_EQ(image.bytes[0x200A], 0);
        EXPECT_EQ(image.bytes[0x200B], 0);
        // With the end marker at 0x2400 the range ends at 0x2412, within the length of 0x2420.
        EXPECT_GE(image.length, *layout.appEnd + 2 + 16);
    }
}

TEST_F(EmbeddedSamples, ImageVersionsAreTheChosenOnes) {
    for (const SampleLayout& layout : kLayouts) {
        // The image is chosen from the board's serial, not from the layout's id, so this also
        // checks that each board type leads to its own resource.
        EXPECT_EQ(ReadImageVersion(EmbeddedResources(), BoardWithSerial(layout.boardType), quiet),
                  layout.imageVersion)
            << layout.id;
    }
}

// A board running the sample (its application part in flash) reads as equal to the image; an
// older preset reads as older.
TEST_F(EmbeddedSamples, BoardsAreOlderBeforeAndCurrentAfterAnUpdate) {
    struct Case {
        const SampleLayout& layout;
        // Counted from 0: in "R0000-SMPG-17" character 11 is '1' and character 12 is '7'.
        std::string serial;  // characters 11 and 12: hardware digit, variant
        uint32_t flashBase;  // board address of program offset 0
        uint32_t readAddress;
        uint16_t oldVersionWord, oldBuild;
    };
    // The 'E' board is paired with the 'R' layout because it takes the same image. The flash base
    // plus a program offset gives the board address: 0x80000000 + 0x7014 is where the version
    // marker of the 'R' image lies.
    const Case cases[] = {
        {kLayouts[0], "R0000-SMPG-17", 0x80000000, 0x80007000, 0x0005, 7},
        {kLayouts[0], "E0000-SMPG-10", 0x80000000, 0x80007000, 0x52B0, 0},
        {kLayouts[1], "U0000-SMPG-15", 0, 0x2000, 0x0003, 9},
        {kLayouts[1], "U0000-SMPG-27", 0, 0x2000, 0x0003, 9},
        {kLayouts[1], "U0000-SMPG-37", 0, 0x2000, 0x0000, 19},
        {kLayouts[2], "B0000-SMPG-21", 0, 0x2000, 0x0003, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        const BoardIdentity board = BoardWithSerial(c.serial);
        const FirmwareImage image = ProgramOf(c.layout, quiet);

        FakeBoardMemory updated(c.flashBase, image.length);
        // The fake memory is just image.length bytes long, so copying the whole buffer could write
        // past its end.
        std::copy(image.bytes.begin(), image.bytes.begin() + image.length, updated.bytes.begin());
        EXPECT_EQ(CompareFirmwareVersions(board, updated.Reader(), EmbeddedResources(), quiet), 0);

        // This memory covers 0x100 bytes from the read address. For the 'R' image the block at
        // 0x14 lands on 0x80007014, the address of the marker in the updated board. The result 1
        // means that the board is older than the image.
        FakeBoardMemory old(c.readAddress, 0x100);
        old.PutVersionBlock(0x14, c.oldVersionWord, c.oldBuild);
        EXPECT_EQ(CompareFirmwareVersions(board, old.Reader(), EmbeddedResources(), quiet), 1);
    }
}

TEST(SampleImages, CommittedImagesAreWhatTheGeneratorMakes) {
    test::TempDir dir;
    // A failed generator run must end the test here, since the comparisons below need the files it
    // writes into the temporary directory.
    ASSERT_EQ(test::RunIn(dir.Path(), std::string(ZELVO_BIN_DIR) + "/zelvo-sample-firmware ."), 0);
    for (const char* name : {"sample_R.elf", "sample_U.hex", "sample_BI.hex", "sample_L.elf"}) {
        const auto committed =
            std::filesystem::path(ZELVO_SOURCE_DIR) / "resources/firmware" / name;
        EXPECT_EQ(test::ReadFileBytes(dir / name), test::ReadFileBytes(committed))
            << name << " is stale: build the target zelvo-regenerate-sample-firmware";
    }
}

TEST(SampleImages, OnlyTheSampleTextMarksASample) {
    const std::string text = "xx ZELVO SAMPLE IMAGE - NOT FOR HARDWARE xx";
    EXPECT_TRUE(IsSampleFirmwareImage(std::vector<uint8_t>(text.begin(), text.end())));
    // Lacks the final letter of the text, so a partial match must not count.
    const std::string other = "xx ZELVO SAMPLE IMAGE - NOT FOR HARDWAR";
    EXPECT_FALSE(IsSampleFirmwareImage(std::vector<uint8_t>(other.begin(), other.end())));
    // 0x5A is the letter Z, with which the sample text begins, so the search meets a false start
    // at every position.
    EXPECT_FALSE(IsSampleFirmwareImage(std::vector<uint8_t>(0x8000, 0x5A)));
}

}  // namespace
}  // namespace zelvo
