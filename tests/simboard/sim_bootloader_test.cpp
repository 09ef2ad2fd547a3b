#include "simboard/sim_bootloader.h"

#include <gtest/gtest.h>

#include "firmware/board_version.h"
#include "firmware/markers.h"
#include "firmware/upgrade_request.h"
#include "firmware/upgrade_test_support.h"
#include "firmware/upload_engine.h"

namespace zelvo {
namespace {

std::optional<FirmwareVersion> BoardVersion(test::UpgradeRig& rig) {
    return ReadBoardVersion(rig.link.Identity(),
                            [&rig](uint32_t address, size_t count, uint8_t* dest) {
                                return rig.link.USBFlashRead(address, std::span(dest, count));
                            });
}

// A family U application with version 5, build 9 at 0x2010.
FirmwareImage UApplication() {
    FirmwareImage image = test::MakeImage(
        0x7FFF, 0x2420, {{0x2002, APP_START_MARK}, {0x2010, VERSION_MARK}, {0x2400, APP_END_MARK}});
    PutLe16(image.bytes, 0x200A, 0);
    PutLe16(image.bytes, 0x2014, 5);
    PutLe16(image.bytes, 0x2016, 9);
    return image;
}

TEST(SimBootloader, StartsOnlyAnApplicationThatMatchesItsChecksum) {
    test::UpgradeRig rig("U");
    FirmwareImage image = UApplication();
    ASSERT_TRUE(UploadApplication(rig.context, "", image, UPG_RESTART));
    ASSERT_TRUE(rig.link.USBWaitForDevice(2000));
    const std::optional<FirmwareVersion> version = BoardVersion(rig);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->build, 9);

    // One word of the application changes behind the checksum's back.
    ASSERT_TRUE(rig.link.USBUpdateMode(true));
    const std::vector<uint8_t> zeros(8, 0);
    ASSERT_TRUE(rig.link.USBFlashCommand(MEM_WRITE, zeros, rig.link.WriteBufferAddress(), 8));
    ASSERT_TRUE(rig.link.USBFlashCommand(MEM_COMMIT, {}, 0x2100, 8));
    // Until the restart the board runs what it ran.
    EXPECT_TRUE(BoardVersion(rig));
    ASSERT_TRUE(RestartBoard(rig.link));
    ASSERT_TRUE(rig.link.USBWaitForDevice(2000));
    EXPECT_FALSE(rig.board.GetBootloader().ApplicationRuns());
    EXPECT_FALSE(BoardVersion(rig));
    EXPECT_EQ(rig.Flash(0x2010, 2), (std::vector<uint8_t>{0x27, 0x24}));  // still in its flash

    // A new upload brings it back.
    FirmwareImage again = UApplication();
    ASSERT_TRUE(UploadApplication(rig.context, "", again, UPG_RESTART));
    ASSERT_TRUE(rig.link.USBWaitForDevice(2000));
    EXPECT_TRUE(BoardVersion(rig));
}

TEST(SimBootloader, ABoardAsItsPresetLeftItRunsWhatItsFlashHolds) {
    test::UpgradeRig rig("R");
    std::vector<uint8_t> block = {0x27, 0x24, 0x27, 0x24, 0x05, 0x00, 0x07, 0x00};
    ASSERT_TRUE(rig.board.GetMemory().PokeFlash(0x80007000, block));
    ASSERT_TRUE(RestartBoard(rig.link));
    ASSERT_TRUE(rig.link.USBWaitForDevice(2000));
    const std::optional<FirmwareVersion> version = BoardVersion(rig);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->minor, 5);
    // Settings and loader areas are not the application's: the check reads only between them.
    const sim::Bootloader& loader = rig.board.GetBootloader();
    EXPECT_EQ(loader.AreaBegin(), 0x80007000u);
    EXPECT_EQ(loader.AreaEnd(), 0x80038000u);
}

}  // namespace
}  // namespace zelvo
