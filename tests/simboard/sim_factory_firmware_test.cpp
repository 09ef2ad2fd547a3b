/*
 * Checks the flash a simulated board holds when it is first built, against fixed offsets and bytes
 * and against FactoryApplicationChecksum. Each test builds one Fresh board per preset name and
 * searches copies of flash ranges, so the offsets it expects count from the start of the range
 * read and are not flash addresses. The last test also erases the settings area and has
 * RebuildSettingsChain put it back.
 */
#include "simboard/sim_factory_firmware.h"

#include <gtest/gtest.h>

#include "firmware/checksums.h"
#include "firmware/markers.h"
#include "firmware/settings_block.h"
#include "firmware/version_block.h"
#include "platform/byte_order.h"
#include "simboard/sim_board.h"

namespace zelvo::sim {
namespace {

// The clock has to stay declared before the board: members are built in declaration order, and the
// board's constructor takes the clock. The preset name must be a known one, because the result of
// the lookup is dereferenced directly.
struct Fresh {
    explicit Fresh(const char* preset) : board(*FindBoardPreset(preset), clock) {}
    std::vector<uint8_t> Flash(uint32_t address, uint32_t count) const {
        return board.GetMemory().ReadFlash(address, count);
    }
    VirtualClock clock{0};
    Board board;
};

TEST(FactoryFirmware, FamilyRSettingsAreaIsTheChecksumStoresDefaultStart) {
    for (const char* preset : {"R", "C"}) {
        Fresh f(preset);
        const std::vector<uint8_t> area = f.Flash(0x8003F000, 2048);
        const std::vector<uint8_t> app = f.Flash(0x80007000, 0x804);
        // The sum runs over the whole range read, which ends 4 bytes after the offset 0x800 where
        // the end mark is found below.
        const uint16_t checksum = SwappedWordSum16(app, 0, app.size());
        EXPECT_EQ(checksum, FactoryApplicationChecksum(f.board.Preset()));
        std::vector<uint8_t> expected(2048, 0xFF);
        // Bytes 16 and 17 are only placeholders here: PutLe16 writes the checksum over them, low
        // byte first, so 0x1234 would become 34 12. The 2024 bytes after these 24 stay 0xFF, as
        // erased flash reads.
        const uint8_t head[] = {0x01, 0x00, 0x06, 0x00, 0x01, 0x00, 0x04, 0x00,
                                0x06, 0x00, 0x00, 0x04, 0x02, 0x00, 0x06, 0x00,
                                0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x00, 0xFF, 0xFF};
        std::copy(std::begin(head), std::end(head), expected.begin());
        PutLe16(expected, 16, checksum);
        EXPECT_EQ(area, expected) << preset;

        const std::optional<VersionBlock> version = FindVersionBlock(app);
        ASSERT_TRUE(version) << preset;
        EXPECT_EQ(version->offset, 0x14u);
        EXPECT_EQ(version->versionWord, 0x0005);
        EXPECT_EQ(version->build, 7);
        EXPECT_EQ(FindMarker(app, APP_END_MARK), 0x800u);
        // The bootloader's info block carries the serial number the board reports.
        const std::vector<uint8_t> boot = f.Flash(0x80002000, 0x404);
        EXPECT_EQ(FindMarker(boot, INFO_MARK), 0x100u);
        EXPECT_EQ(boot[0x100 + 6], static_cast<uint8_t>(preset[0]));
        EXPECT_EQ(FindMarker(boot, BOOT_END_MARK), 0x400u);
    }
}

TEST(FactoryFirmware, FamilyUHasItsChecksumInTheImageAndAnErasedSettingsArea) {
    for (const char* preset : {"U", "U4", "U6", "B", "I"}) {
        Fresh f(preset);
        EXPECT_EQ(f.Flash(0x7A00, 512), std::vector<uint8_t>(512, 0xFF)) << preset;
        // This copy is not const because the checksum field in it is cleared further down.
        std::vector<uint8_t> app = f.Flash(0x2000, 0x420);
        EXPECT_EQ(FindMarker(app, APP_START_MARK), 2u);
        EXPECT_EQ(FindMarker(app, APP_END_MARK), 0x400u);
        const std::optional<VersionBlock> version = FindVersionBlock(app);
        ASSERT_TRUE(version);
        EXPECT_EQ(version->offset, 0x10u);
        EXPECT_EQ(version->versionWord, 3);
        EXPECT_EQ(version->build, 9);
        // The checksum lies inside the range it covers, so it was computed with its own field as
        // zero. The test must read the stored value first, then clear the field, then sum 0x402
        // bytes: up to the end mark at 0x400 and 2 bytes of it.
        const uint16_t stored = GetLe16(app, 0x0A);
        EXPECT_EQ(stored, FactoryApplicationChecksum(f.board.Preset()));
        PutLe16(app, 0x0A, 0);
        EXPECT_EQ(stored, WordSum16(app, 0, 0x402)) << preset;
    }
}

// Family L boards carry no firmware the program reads a version of; their settings area holds
// the chain with an application checksum the first upload sets, and gets it back when the board
// starts with the area erased.
TEST(FactoryFirmware, OtherBoardsKeepOnlyTheirSettingsChain) {
    for (const char* preset : {"W", "A", "V"}) {
        Fresh f(preset);
        Memory& memory = f.board.GetMemory();
        const uint32_t settings = memory.Map().settingsAddress;
        // Taken before the erase below, as this copy is what the rebuilt chain is compared with.
        std::vector<uint8_t> chain = memory.ReadFlash(settings, kSettingsAreaBytes);
        const SettingsBlockSearch checksum =
            FindSettingsBlock(chain, ProfileImage::kTagAppChecksum);
        ASSERT_TRUE(checksum.data) << preset;
        EXPECT_EQ(GetLe16(chain, *checksum.data), 0xFFFF) << preset;
        // Apart from the chain every byte is erased.
        ASSERT_TRUE(memory.EraseFlashPage(settings)) << preset;
        // With the settings page erased, a byte other than 0xFF in one of the flash regions would
        // be something besides the chain.
        for (size_t region = 0; region < memory.Map().flash.size(); ++region) {
            const std::vector<uint8_t>& bytes = memory.FlashBytes(region);
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) {
                return b == 0xFF;
            })) << preset;
        }
        RebuildSettingsChain(f.board.Preset(), memory);
        EXPECT_EQ(memory.ReadFlash(settings, kSettingsAreaBytes), chain) << preset;
        // A chain that is there stays as it is.
        chain[100] = 0;
        // Byte 100 was altered so that this chain can be told from the one the board started with:
        // a rebuild that wrote over it would show in the comparison.
        memory.PokeFlash(settings, chain);
        RebuildSettingsChain(f.board.Preset(), memory);
        EXPECT_EQ(memory.ReadFlash(settings, kSettingsAreaBytes), chain) << preset;
    }
}

}  // namespace
}  // namespace zelvo::sim
