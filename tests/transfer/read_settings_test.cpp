/*
 * Checks what reading the settings from a board leaves behind: the status texts, the profile bank,
 * the window's version and serial number, the posted commands and the reports the board received.
 * A test prepares the simulated board's memory or faults through the fixture, runs the read and
 * compares the outcome. Exact lists of status texts are compared, so an extra or missing step
 * fails as well. An area without usable profiles still ends well with the defaults, while a USB
 * failure loads the same defaults but makes the read answer false.
 */
#include <gtest/gtest.h>

#include "devicelink/protocol.h"
#include "firmware/settings_block.h"
#include "platform/byte_order.h"
#include "transfer/profile_image_builder.h"
#include "transfer/transfer_fixture.h"

namespace zelvo {
namespace {

using test::ProfileImageBuilder;
using test::TransferFixture;

// Equal to an erased 16-bit flash word.
constexpr uint16_t kNotSelected = 0xFFFF;
constexpr uint16_t kParachuteDevice = static_cast<uint16_t>(kParachuteDeviceId);

// The default records reached the bank: Set #1 as the parachute profile, the others without a
// device.
void ExpectDefaultsLoaded(const ProfileBank& bank, const std::string& label) {
    EXPECT_EQ(bank.slots[0][0], kParachuteDevice) << label;
    EXPECT_EQ(bank.slots[0][5], kParachuteControlMode) << label;
    for (int set = 1; set < kProfileSetCount; ++set) {
        EXPECT_EQ(bank.slots[set][0], kNotSelected) << label << " set " << set;
        EXPECT_EQ(bank.slots[set][24], 0) << label << " set " << set;
    }
}

TEST(ReadSettingsFromBoard, AreaWithoutProfilesShowsNoDataLoadsDefaultsAndEndsOk) {
    struct Case {
        const char* preset;
        bool erase;  // else the area as the factory left it
    };
    for (const Case c : {Case{"R", false}, Case{"R", true}, Case{"C", true}, Case{"U", false},
                         Case{"B", false}, Case{"I", false}}) {
        const std::string label = std::string(c.preset) + (c.erase ? " erased" : " factory");
        TransferFixture f(c.preset);
        if (c.erase) {
            f.PokeArea(std::vector<uint8_t>(2048, 0xFF));
        }
        // A mark that the defaults must overwrite: ExpectDefaultsLoaded wants 0 here, so a read
        // that left the old bank in place would fail.
        f.bank.slots[3][24] = 77;
        const uint64_t before = f.s.clock.ElapsedMs();
        EXPECT_TRUE(f.Read()) << label;
        EXPECT_EQ(f.statusTexts, (std::vector<std::string>{"Reading profiles...", "No data", "OK"}))
            << label;
        EXPECT_FALSE(f.window.HasError(kStatusLineId));
        // The time passes on the virtual clock, so the test itself does not wait for this second.
        EXPECT_GE(f.s.clock.ElapsedMs() - before, 1000u) << label;
        ExpectDefaultsLoaded(f.bank, label);
        EXPECT_EQ(f.window.GetText(kSerialNumberTextId), f.board.Preset().serial) << label;
    }
}

TEST(ReadSettingsFromBoard, FreshBoardPostsTheUpdateAndShowsItsFirmware) {
    struct Case {
        const char* preset;
        bool receiver;
        const char* firmware;
    };
    for (const Case c :
         {Case{"R", false, "Firmware version: 2.5.7"}, Case{"C", false, "Firmware version: 2.5.7"},
          Case{"U", true, "Firmware version: 1.0.9"}, Case{"B", true, "Firmware version: 1.0.9"},
          Case{"I", true, "Firmware version: 1.0.9"}}) {
        TransferFixture f(c.preset);
        EXPECT_TRUE(f.Read());
        // Comparing the whole list also proves that the command is posted once and not repeated.
        EXPECT_EQ(f.s.events.PostedCommands(), std::vector<uint32_t>{17147}) << c.preset;
        EXPECT_EQ(f.receiverLayouts, std::vector<bool>{c.receiver}) << c.preset;
        EXPECT_EQ(f.window.GetText(kFirmwareVersionTextId), c.firmware) << c.preset;
    }
}

TEST(ReadSettingsFromBoard, CurrentFirmwarePostsNothing) {
    TransferFixture f("R");
    // Version 2.7.40, as the program's image.
    f.board.GetMemory().PokeFlash(0x80007018, std::vector<uint8_t>{0x07, 0x00, 40, 0x00});
    EXPECT_TRUE(f.Read());
    EXPECT_TRUE(f.s.events.PostedCommands().empty());
    EXPECT_EQ(f.window.GetText(kFirmwareVersionTextId), "Firmware version: 2.7.40");
}

TEST(ReadSettingsFromBoard, RecordsWithoutBoardBlockLeaveTheBankBlockAlone) {
    for (const char* preset : {"R", "C"}) {
        TransferFixture f(preset);
        ProfileImageBuilder image;
        image.Block(ProfileImage::kTagHead, 4);
        // 644 bytes are the block's 4-byte head and 640 bytes of data, room for eight records of
        // 80 bytes.
        const size_t records = image.Block(ProfileImage::kTagProfiles, 644);
        // The block starts at 4, behind the head block. Its data starts at 8, the second record at
        // 88, and the word lands at 130; the read must bring it to slot 24 of the second set.
        image.Word(records + 4 + 80 + 42, 123);  // Set #2 lock position
        image.Word(records + 4 + 80 + 4, 0xFFFF);
        image.End();
        f.PokeArea(image.Bytes());
        // A pattern the image does not contain, so any write to the bank's board block would show.
        f.bank.boardBlock.fill(0x3C);

        EXPECT_TRUE(f.Read()) << preset;
        EXPECT_EQ(f.statusTexts, (std::vector<std::string>{"Reading profiles...", "OK"}));
        EXPECT_EQ(f.bank.slots[1][24], 123) << preset;
        BoardSettingsBlock unchanged;
        unchanged.fill(0x3C);
        EXPECT_EQ(f.bank.boardBlock, unchanged) << preset;

        // With a board block behind the records, the bank takes it.
        const size_t board = image.Block(ProfileImage::kTagBoardBlock, 212, 0xA5);
        // The first End() wrote its marker without moving the builder's end, so the new block has
        // replaced it and a new marker is needed behind the block, at 860.
        image.End();
        f.PokeArea(image.Bytes());
        EXPECT_TRUE(f.Read()) << preset;
        ASSERT_EQ(board, records + 644);
        BoardSettingsBlock taken;
        taken.fill(0xA5);
        EXPECT_EQ(f.bank.boardBlock, taken) << preset;
    }
}

TEST(ReadSettingsFromBoard, DeclinedStillSwitchesTheLayoutAndLeavesTheSettingsAlone) {
    for (const char* preset : {"R", "C", "U", "B", "I"}) {
        TransferFixture f(preset);
        f.prompts.SetDefaultAnswer(false);
        // The fixture records this text too, so the list is cleared afterwards; whatever is in it
        // later comes from the read.
        f.window.SetText(kStatusLineId, "before");
        f.statusTexts.clear();
        // Declining is no failure: the read answers true although the settings were not loaded.
        EXPECT_TRUE(f.Read(true)) << preset;
        ASSERT_EQ(f.prompts.History().size(), 1u);
        EXPECT_EQ(f.prompts.History()[0].text,
                  "All changes on settings window will be overwritten\n\nAre you sure?");
        EXPECT_EQ(f.prompts.History()[0].caption, "USB Device->PC");
        EXPECT_EQ(f.receiverLayouts.size(), 1u) << preset;
        EXPECT_EQ(f.s.events.PostedCommands(), std::vector<uint32_t>{17147}) << preset;
        EXPECT_TRUE(f.controls.calls.empty()) << preset;
        EXPECT_TRUE(f.statusTexts.empty()) << preset;
        // Only the version read touched the board: address 0 and the version address.
        const uint32_t settings = f.board.GetMemory().Map().settingsAddress;
        for (const sim::ReportRecord& read : f.board.MemoryReports(MEM_READ)) {
            // The settings area starts at this address, so one read of it would break the strict
            // comparison.
            EXPECT_LT(GetLe32(read.bytes, kMemAddress), settings) << preset;
        }
    }
}

TEST(ReadSettingsFromBoard, SingleSetBoardReadsTheTwoAreasInFiveChunksEach) {
    TransferFixture f("U");
    EXPECT_TRUE(f.Read());
    const std::vector<sim::ReportRecord> reads = f.board.MemoryReports(MEM_READ);
    // Must stop the test here: with fewer than ten reads, the iterator below would point before
    // the first one.
    ASSERT_GE(reads.size(), 10u);
    const std::vector<sim::ReportRecord> last(reads.end() - 10, reads.end());
    // Four chunks of 120 bytes and a rest of 32 make 512 bytes for an area.
    const uint32_t counts[] = {120, 120, 120, 120, 32};
    for (size_t i = 0; i < 10; ++i) {
        // Reads 0 to 4 cover the first area, 5 to 9 the second. Read 9 starts at 0x7A00 + 480 =
        // 0x7BE0, and its 32 bytes end at 0x7C00.
        const uint32_t base = i < 5 ? 0x2000 : 0x7A00;
        const uint32_t offset = static_cast<uint32_t>(i % 5) * 120;
        EXPECT_EQ(GetLe32(last[i].bytes, kMemAddress), base + offset) << i;
        EXPECT_EQ(GetLe32(last[i].bytes, kMemData), counts[i % 5]) << i;
    }
    // Before them, only the two version reads of 255 bytes each (address 0, then 0x2000).
    EXPECT_EQ(reads.size(), 10u + 12u);
}

TEST(ReadSettingsFromBoard, FailedReadLoadsDefaultsAndShowsTheError) {
    TransferFixture f("C");
    // Every read-back fails, the version reads' as well as the settings read's.
    f.board.GetFaults().failedStringReads = 100;
    f.board.GetFaults().failedStringIndex = kMemReadString;
    EXPECT_FALSE(f.Read());
    // With the version unknown there is no ground to offer an update, so nothing is posted.
    EXPECT_TRUE(f.s.events.PostedCommands().empty());
    EXPECT_EQ(f.window.GetText(kFirmwareVersionTextId), "Firmware version: ?");
    EXPECT_EQ(f.statusTexts.back(), "USB I/O Error");
    EXPECT_TRUE(f.window.HasError(kStatusLineId));
    // The bank does not keep half-read records: after the failure it holds the complete defaults.
    ExpectDefaultsLoaded(f.bank, "C");
}

TEST(ReadSettingsFromBoard, BoardsTheTransferDoesNotServeAreNotReloaded) {
    // "" stands for no board at all.
    for (const char* preset : {"W", "A", "V", ""}) {
        // The fixture needs a preset that exists, so the case without a board builds an "R" board
        // and then unplugs it.
        TransferFixture f(*preset ? preset : "R");
        if (!*preset) {
            f.board.Unplug();
        }
        EXPECT_FALSE(f.Read()) << preset;
        // The read gives up before any result text, so the status line stays at its opening words
        // and the controls are not reloaded.
        EXPECT_EQ(f.statusTexts, std::vector<std::string>{"Reading profiles..."}) << preset;
        EXPECT_TRUE(f.controls.calls.empty()) << preset;
        // The receiver layout is chosen here even for the unplugged "R" board, which gets the
        // other layout when it is connected.
        EXPECT_EQ(f.receiverLayouts, std::vector<bool>{true}) << preset;
    }
}

TEST(ReadSettingsFromBoard, RecordsRunningPastTheImageAreNoData) {
    TransferFixture f("R");
    ProfileImageBuilder image;
    image.Block(ProfileImage::kTagHead, 4);
    // Filler that moves the records block to 1504, so that it ends at exactly 2048. Its data
    // starts at 1508, and seven records of 80 bytes would run to 2068.
    image.Block(3, 1500);
    // The block itself ends inside the 2048 bytes; seven records from its data would not.
    image.Block(ProfileImage::kTagProfiles, 544, 0x11);
    // End() is not called, as the image is full and has no room for a marker.
    f.PokeArea(image.Bytes());
    EXPECT_TRUE(f.Read());
    EXPECT_EQ(f.statusTexts, (std::vector<std::string>{"Reading profiles...", "No data", "OK"}));
    // Had the records been taken, the bank would show words of 0x1111 from the fill instead of the
    // defaults.
    ExpectDefaultsLoaded(f.bank, "R");
}

}  // namespace
}  // namespace zelvo
