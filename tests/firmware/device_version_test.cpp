/*
 * Checks how a board's firmware version is read over a simulated link and compared with the image
 * the program carries. A preset board goes onto a fresh link, ReadBoardVersion fetches its version
 * from memory, and CompareFirmwareVersions sets that against the embedded image;
 * ShowFirmwareVersion puts the result into the main window. For the equal case the carried image
 * is first written into the board's flash, so that both sides hold the same version.
 */
#include "firmware/device_version.h"

#include <gtest/gtest.h>

#include "firmware/elf_image.h"
#include "firmware/image_version.h"
#include "firmware/sample_images.h"
#include "form/templates.h"
#include "platform/byte_order.h"
#include "platform/embedded_resources.h"
#include "support/sim_link.h"

namespace zelvo {
namespace {

struct PresetVersion {
    const char* preset;
    std::optional<FirmwareVersion> board;  // generation, major, minor, build
    // 1 when the carried image is newer than the board's firmware, 0 when both are the same, -1
    // when the board's version cannot be read.
    int16_t compare;
};

// Every preset leaves the factory with firmware older than the program's image, except the
// family L boards, whose version cannot be read.
const PresetVersion kPresets[] = {
    {"R", FirmwareVersion{1, 2, 5, 7}, 1},
    {"C", FirmwareVersion{1, 2, 5, 7}, 1},
    {"U", FirmwareVersion{1, 1, 0, 9}, 1},
    {"U1", FirmwareVersion{1, 1, 0, 9}, 1},
    {"U4", FirmwareVersion{4, 1, 0, 9}, 1},
    {"U6", FirmwareVersion{6, 1, 0, 9}, 1},
    {"B", FirmwareVersion{3, 1, 0, 9}, 1},
    {"I", FirmwareVersion{1, 1, 0, 9}, 1},
    {"W", std::nullopt, -1},
    {"A", std::nullopt, -1},
    {"V", std::nullopt, -1},
    {"digit", std::nullopt, -1},
};

TEST(DeviceVersion, FreshPresetsReadOlderThanTheCarriedImage) {
    EmbeddedResources resources;
    for (const PresetVersion& c : kPresets) {
        test::SimLink s;
        s.Add(c.preset);
        // No discovery beforehand: the version read's first contact finds the board.
        EXPECT_EQ(ReadBoardVersion(s.link), c.board) << c.preset;
        EXPECT_EQ(CompareFirmwareVersions(s.link, resources, s.diagnostics), c.compare) << c.preset;
    }
}

TEST(DeviceVersion, ReadsTwiceAtAddressZeroThenTheFamilysAddress) {
    test::SimLink s;
    sim::Board& board = s.Attach("R");
    ASSERT_TRUE(ReadBoardVersion(s.link));
    const auto reads = board.MemoryReports(MEM_READ);
    ASSERT_EQ(reads.size(), 6u);  // 255 bytes twice, in chunks of 120, 120 and 15
    // Reads 0 to 2 cover the 255 bytes at address zero and reads 3 to 5 the same length at the
    // family's address, so index 3 starts the second pass.
    EXPECT_EQ(GetLe32(reads[0].bytes, kMemAddress), 0u);
    EXPECT_EQ(GetLe32(reads[3].bytes, kMemAddress), 0x80007000u);
    // A read request carries its byte count in the data field: 255 - 120 - 120 leaves 15 for the
    // last chunk.
    EXPECT_EQ(GetLe32(reads[5].bytes, kMemData), 15u);
}

// The program bytes of the carried image, placed where an update puts them.
void InstallCarriedImage(sim::Board& board, const BoardIdentity& identity,
                         const Diagnostics& diagnostics) {
    const std::optional<std::vector<uint8_t>> plain =
        ReadFirmwareResource(EmbeddedResources(), FirmwareResourceId(identity));
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its own
    // comparison.
    ASSERT_TRUE(plain);
    if (BoardFamilyOf(identity) == BoardFamily::U) {
        const HexProgram program = ConvertHexProgram(*plain, diagnostics);
        // Bytes below 0x2000 are left out, so the application alone is poked at its own address
        // and the flash below it stays as the preset made it.
        const std::vector<uint8_t> app(program.bytes.begin() + 0x2000,
                                       program.bytes.begin() + program.length);
        ASSERT_TRUE(board.GetMemory().PokeFlash(0x2000, app));
        return;
    }
    // The other presets passed in are of family R, so the ELF file is loaded for that family
    // without asking the identity again.
    const std::optional<FirmwareImage> image = LoadElfImage(*plain, BoardFamily::R);
    ASSERT_TRUE(image);
    ASSERT_TRUE(board.GetMemory().PokeFlash(0x80000000, image->Content()));
}

TEST(DeviceVersion, AnUpdatedPresetReadsCurrent) {
    if (!EmbeddedFirmwareIsSample()) {
        GTEST_SKIP() << "this build carries real firmware images";
    }
    EmbeddedResources resources;
    for (const char* preset : {"R", "C", "U", "U4", "U6", "B", "I"}) {
        test::SimLink s;
        sim::Board& board = s.Attach(preset);
        InstallCarriedImage(board, s.link.Identity(), s.diagnostics);
        EXPECT_EQ(CompareFirmwareVersions(s.link, resources, s.diagnostics), 0) << preset;
    }
}

TEST(ShowFirmwareVersion, WritesControl9106OnlyWhenTheVersionReads) {
    struct Case {
        const char* preset;
        const char* text;
    };
    for (const Case& c : {Case{"R", "Firmware version: 2.5.7"},
                          Case{"B", "Firmware version: 1.0.9"}, Case{"W", "Firmware version: ?"}}) {
        test::SimLink s;
        s.Add(c.preset);
        Form window = BuildMainWindowForm();
        // The return value must agree with the text: true with a version, false with the question
        // mark. The generation is not shown, so a board that reads as 3, 1, 0, 9 gives 1.0.9.
        EXPECT_EQ(ShowFirmwareVersion(s.link, window), std::string(c.text) != "Firmware version: ?")
            << c.preset;
        EXPECT_EQ(window.GetText(kFirmwareVersionTextId), c.text) << c.preset;
    }
    test::SimLink none;
    Form window = BuildMainWindowForm();
    EXPECT_FALSE(ShowFirmwareVersion(none.link, window));
    EXPECT_EQ(window.GetText(kFirmwareVersionTextId), "Firmware version: ?");
}

}  // namespace
}  // namespace zelvo
