#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devicelink/protocol.h"
#include "firmware/settings_block.h"
#include "platform/byte_order.h"
#include "settings/profile_sets.h"
#include "transfer/profile_image_builder.h"
#include "transfer/transfer_fixture.h"

namespace zelvo {
namespace {

using test::ProfileImageBuilder;
using test::TransferFixture;

const char* const kServedPresets[] = {"R", "C", "U", "B", "I"};

// Parachute values of Set #1 and a few camera values of Set #5, as a user would edit them.
void EditSets(ProfileBank& bank) {
    SettingSlots& set1 = bank.slots[0];
    set1[24] = 140;  // lock
    set1[26] = 200;  // unlock
    set1[6] = 56;    // hold time
    set1[38] = 2;    // CH1 mode
    set1[19] = 160;
    set1[20] = 150;
    set1[32] = 4;  // default profile: Set #5
    set1[116] = kServoUnitDegrees;
    SettingSlots& set5 = bank.slots[4];
    set5[0] = 7;
    set5[24] = 155;
    set5[17] = 12;
    set5[48] = 3;
    set5[49] = 9;
    bank.boardBlock.fill(0x42);
}

// Reports of the given codes the board received, in order.
std::vector<uint8_t> Codes(const sim::Board& board) {
    std::vector<uint8_t> codes;
    for (const sim::ReportRecord& report : board.Reports()) {
        codes.push_back(report.bytes[kMemCode]);
    }
    return codes;
}

TEST(WriteSettingsToBoard, RoundTripKeepsEveryRecord) {
    for (const char* preset : kServedPresets) {
        TransferFixture f(preset);
        ASSERT_TRUE(f.Read()) << preset;
        EditSets(f.bank);
        f.statusTexts.clear();
        EXPECT_TRUE(f.Write()) << preset;
        EXPECT_EQ(f.statusTexts,
                  (std::vector<std::string>{"Writing profiles...", "Restarting...", "OK"}))
            << preset;
        EXPECT_EQ(f.prompts.History().back().text,
                  "All profile settings in Device will be overwritten\n\nAre you sure?");
        EXPECT_EQ(f.prompts.History().back().caption, "PC->USB Device");
        EXPECT_FALSE(f.board.UpdateMode());
        const BoardIdentity& id = f.s.link.Identity();
        ProfileBank edited = f.bank;
        const std::vector<uint8_t> written = PackProfileSets(edited, id);

        // The user clicks again once the board is back.
        f.s.clock.Advance(1000);
        f.bank = ProfileBank{};
        ASSERT_TRUE(f.Read()) << preset;
        EXPECT_EQ(f.statusTexts.back(), "OK");
        EXPECT_EQ(PackProfileSets(f.bank, id), written) << preset;
        EXPECT_EQ(f.bank.slots[0][24], 140) << preset;
        if (IsTypeUBI(id)) {
            EXPECT_EQ(written.size(), 80u);
            EXPECT_EQ(f.bank.boardBlock, BoardSettingsBlock{}) << preset;
        } else {
            EXPECT_EQ(written.size(), 560u);
            EXPECT_EQ(f.bank.slots[4][24], 155) << preset;
            EXPECT_EQ(f.bank.boardBlock, edited.boardBlock) << preset;
        }
    }
}

TEST(WriteSettingsToBoard, ErasedSingleSetAreaGetsAFreshImage) {
    for (const char* preset : {"U", "B", "I"}) {
        TransferFixture f(preset);
        ASSERT_TRUE(f.Read());
        EditSets(f.bank);
        EXPECT_TRUE(f.Write());
        std::vector<uint8_t> expected(512, 0xFF);
        const uint8_t heads[] = {0x01, 0x00, 0x04, 0x00, 0x0B, 0x00, 0x54, 0x00};
        std::copy(std::begin(heads), std::end(heads), expected.begin());
        const std::vector<uint8_t> set1 = PackProfileSets(f.bank, f.s.link.Identity());
        std::copy(set1.begin(), set1.end(), expected.begin() + 8);
        EXPECT_EQ(f.Area(), expected) << preset;
    }
}

TEST(WriteSettingsToBoard, FactoryHeadKeepsItsBlocksAndGainsRecordsAndBoardBlock) {
    for (const char* preset : {"R", "C"}) {
        TransferFixture f(preset);
        ASSERT_TRUE(f.Read());
        const std::vector<uint8_t> factory = f.Area();
        EditSets(f.bank);
        EXPECT_TRUE(f.Write());
        // The end mark of the factory chain sat at 18: the records block starts there.
        std::vector<uint8_t> expected = factory;
        PutLe16(expected, 18, ProfileImage::kTagProfiles);
        PutLe16(expected, 20, 644);
        const std::vector<uint8_t> sets = PackProfileSets(f.bank, f.s.link.Identity());
        std::copy(sets.begin(), sets.end(), expected.begin() + 22);
        std::fill(expected.begin() + 18 + 564, expected.begin() + 18 + 644, 0xFF);
        PutLe16(expected, 18 + 644, ProfileImage::kTagBoardBlock);
        PutLe16(expected, 18 + 646, 212);
        std::fill(expected.begin() + 18 + 648, expected.begin() + 18 + 856, 0x42);
        PutLe16(expected, 18 + 856, 0xFFFF);
        PutLe16(expected, 18 + 858, 0xFFFF);
        EXPECT_EQ(f.Area(), expected) << preset;
        EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.begin() + 18),
                  std::vector<uint8_t>(factory.begin(), factory.begin() + 18));
    }
}

TEST(WriteSettingsToBoard, ExistingRecordsBlockIsReplacedAndLaterBlocksDropOut) {
    TransferFixture f("R");
    ProfileImageBuilder image;
    image.Block(ProfileImage::kTagHead, 6, 0x01);
    image.Block(ProfileImage::kTagAppChecksum, 6, 0x77);
    const size_t records = image.Block(ProfileImage::kTagProfiles, 644, 0x33);
    const size_t later = image.Block(ProfileImage::kTagBootChecksum, 6, 0x99);
    image.End();
    f.PokeArea(image.Bytes());
    ASSERT_TRUE(f.Read());
    EditSets(f.bank);
    EXPECT_TRUE(f.Write());
    const std::vector<uint8_t> area = f.Area();
    EXPECT_EQ(std::vector<uint8_t>(area.begin(), area.begin() + records),
              std::vector<uint8_t>(image.Bytes().begin(), image.Bytes().begin() + records));
    // The eighth place keeps what it held.
    EXPECT_EQ(area[records + 4 + 560], 0x33);
    EXPECT_EQ(GetLe16(area, later), ProfileImage::kTagBoardBlock);
    EXPECT_EQ(GetLe32(area, records + 644 + 212), 0xFFFFFFFFu);
    EXPECT_FALSE(FindSettingsBlock(area, ProfileImage::kTagBootChecksum).data);
}

TEST(WriteSettingsToBoard, PreparesEachBoardForWritingItsOwnWay) {
    struct Case {
        const char* preset;
        std::vector<uint8_t> beforeWrite;  // report codes after the settings read
    };
    const Case cases[] = {
        {"B", {0xB1, 0xF1, 0xF1, 0xC1}},
        {"I", {0xB1, 0xF1, 0xF1, 0xC1}},
        {"U", {0xF1, 0xC1}},
        {"R", {0xF1, 0xC1, 0xC1, 0xC1, 0xC1}},
    };
    for (const Case& c : cases) {
        TransferFixture f(c.preset);
        ASSERT_TRUE(f.Read());
        f.s.clock.Advance(1000);
        f.board.ClearRecords();
        EXPECT_TRUE(f.Write());
        const std::vector<uint8_t> codes = Codes(f.board);
        const size_t areaReads = IsTypeUBI(f.s.link.Identity()) ? 5 : 18;
        ASSERT_GT(codes.size(), areaReads + c.beforeWrite.size());
        EXPECT_EQ(std::vector<uint8_t>(codes.begin(), codes.begin() + areaReads),
                  std::vector<uint8_t>(areaReads, MEM_READ))
            << c.preset;
        EXPECT_EQ(std::vector<uint8_t>(codes.begin() + areaReads,
                                       codes.begin() + areaReads + c.beforeWrite.size()),
                  c.beforeWrite)
            << c.preset;
        // The preparation's last report, then 200 ms to the first erase.
        const size_t firstErase =
            std::find(codes.begin(), codes.end(), MEM_ERASE | 1) - codes.begin();
        const std::vector<sim::ReportRecord>& reports = f.board.Reports();
        EXPECT_EQ(reports[firstErase].atMs - reports[firstErase - 1].atMs, 200u) << c.preset;
        if (c.beforeWrite[0] == 0xB1) {
            EXPECT_EQ(reports[areaReads + 1].atMs - reports[areaReads].atMs, 800u);
            EXPECT_EQ(reports[areaReads + 2].atMs - reports[areaReads + 1].atMs, 500u);
            EXPECT_EQ(GetLe32(reports[areaReads + 2].bytes, kMemAddress), kControlUpdateMode);
        }
        EXPECT_EQ(f.board.RestartCount(), c.beforeWrite[0] == 0xB1 ? 2u : 1u) << c.preset;
    }
}

TEST(WriteSettingsToBoard, FailureHalfWayTellsTheUserAndShowsTheError) {
    struct Case {
        const char* preset;
        int32_t reportsBeforeWrite;
        int32_t reportsPerGroup;
        size_t groupBytes;
    };
    // Area read, preparation and erase, then groups of write pieces and one commit.
    for (const Case c :
         {Case{"R", 18 + 1 + 4, 9, 64}, Case{"C", 18 + 1 + 4, 9, 64}, Case{"U", 5 + 1 + 1, 2, 8},
          Case{"B", 5 + 3 + 1, 2, 8}, Case{"I", 5 + 3 + 1, 2, 8}}) {
        TransferFixture good(c.preset);
        ASSERT_TRUE(good.Read());
        EditSets(good.bank);
        ASSERT_TRUE(good.Write());

        TransferFixture f(c.preset);
        ASSERT_TRUE(f.Read());
        EditSets(f.bank);
        const size_t groups = f.board.GetMemory().Map().settingsSize / c.groupBytes / 2;
        f.board.GetFaults().unplugAfterReports =
            c.reportsBeforeWrite + c.reportsPerGroup * static_cast<int32_t>(groups);
        const uint32_t restarts = f.board.RestartCount();
        f.statusTexts.clear();
        EXPECT_TRUE(f.Write()) << c.preset;
        const ScriptedPrompts::Asked& notice = f.prompts.History().back();
        EXPECT_EQ(notice.kind, ScriptedPrompts::Kind::Notice);
        EXPECT_EQ(notice.text.rfind("Write to Device failed\nTry to re-plug a device\n\n", 0), 0u);
        EXPECT_EQ(notice.caption, "Write Error");
        EXPECT_EQ(f.statusTexts, (std::vector<std::string>{"Writing profiles...", "USB I/O Error"}))
            << c.preset;
        EXPECT_TRUE(f.window.HasError(kStatusLineId));
        // No restart after the failure ('B' and 'I' were restarted into update mode before).
        EXPECT_EQ(f.board.RestartCount(), restarts + (IsTypeBIW(f.s.link.Identity()) ? 1 : 0));
        // The first half reached the board, the rest of the area stays erased.
        std::vector<uint8_t> expected = good.Area();
        std::fill(expected.begin() + expected.size() / 2, expected.end(), 0xFF);
        EXPECT_EQ(f.Area(), expected) << c.preset;
    }
}

// A board that misses the switch into its writing mode, or an erase, ignores or garbles the
// write without a word: the write must not end with "OK".
TEST(WriteSettingsToBoard, MissedPreparationOrEraseFailsTheWrite) {
    struct Case {
        const char* preset;
        WriteMode mode;
        std::set<uint32_t> refusedOpens;  // counted from the write's first open
        bool fails;
        // A missed switch stops the write before its erase; a missed erase fails the write.
        const char* notice = kWriteFailedText;
    };
    // Opens of a write: the area read, the preparation ('B': a restart and two switches into
    // update mode), one per erased page. A total clear reads once before its erase instead.
    const Case cases[] = {
        {"R", WriteMode::Write, {2}, true, kNotInUpdateModeText},       // programming mode
        {"R", WriteMode::Write, {5}, true},                             // the third erase
        {"U", WriteMode::Write, {2}, true, kNotInUpdateModeText},       // update mode
        {"U", WriteMode::Write, {3}, true},                             // the erase
        {"B", WriteMode::Write, {3, 4}, true, kNotInUpdateModeText},    // both switches
        {"B", WriteMode::Write, {4}, false},                            // the first switch did it
        {"R", WriteMode::TotalClear, {1}, true, kNotInUpdateModeText},  // programming mode
        {"U", WriteMode::TotalClear, {3}, true},  // the erase, behind the read before it
    };
    for (const Case& c : cases) {
        TransferFixture f(c.preset);
        ASSERT_TRUE(f.Read());
        f.s.clock.Advance(1000);
        EditSets(f.bank);
        const std::vector<uint8_t> before = f.Area();
        uint32_t opens = 0;
        f.board.GetFaults().refuseOpen = [&opens, &c](uint32_t) {
            return c.refusedOpens.count(++opens) != 0;
        };
        f.statusTexts.clear();
        f.prompts.ClearHistory();
        EXPECT_TRUE(f.Write(c.mode));
        const std::string where =
            std::string(c.preset) + " open " + std::to_string(*c.refusedOpens.rbegin());
        if (!c.fails) {
            EXPECT_EQ(f.statusTexts.back(), "OK") << where;
            EXPECT_NE(f.Area(), before) << where;
            continue;
        }
        EXPECT_EQ(f.statusTexts.back(), "USB I/O Error") << where;
        ASSERT_FALSE(f.prompts.History().empty()) << where;
        EXPECT_EQ(f.prompts.History().back().text.rfind(c.notice, 0), 0u)
            << where << ": " << f.prompts.History().back().text;
        if (c.notice == kNotInUpdateModeText) {
            EXPECT_EQ(f.Area(), before) << where;
        }
    }
}

TEST(WriteSettingsToBoard, FailedFirstReadErasesNothing) {
    TransferFixture f("C");
    ASSERT_TRUE(f.Read());
    const std::vector<uint8_t> before = f.Area();
    f.board.ClearRecords();
    f.board.GetFaults().failedStringReads = 100;
    f.board.GetFaults().failedStringIndex = kMemReadString;
    EXPECT_TRUE(f.Write());
    EXPECT_EQ(f.statusTexts.back(), "USB I/O Error");
    for (uint8_t code : Codes(f.board)) {
        EXPECT_EQ(code, MEM_READ);
    }
    EXPECT_EQ(f.Area(), before);
}

TEST(WriteSettingsToBoard, DeclinedQuestionsLeaveTheBoardUntouched) {
    for (const char* preset : kServedPresets) {
        for (const WriteMode mode : {WriteMode::Write, WriteMode::TotalClear}) {
            TransferFixture f(preset);
            ASSERT_TRUE(f.Read());
            const std::vector<uint8_t> before = f.Area();
            f.board.ClearRecords();
            f.statusTexts.clear();
            f.prompts.SetDefaultAnswer(false);
            EXPECT_FALSE(f.Write(mode)) << preset;
            EXPECT_TRUE(f.board.Reports().empty()) << preset;
            EXPECT_TRUE(f.statusTexts.empty()) << preset;
            EXPECT_EQ(f.Area(), before) << preset;
        }
        // The total clear's own question; declined, the main window reads nothing afterwards.
        TransferFixture f(preset);
        f.prompts.SetDefaultAnswer(false);
        // The question is about the board found, as the window and zelvo-cli have found it.
        f.s.link.USBDeviceDetect_Win32();
        f.board.ClearRecords();
        TransferContext context = f.Context();
        EXPECT_FALSE(TotalClearAndReread(context));
        ASSERT_EQ(f.prompts.History().size(), 1u);
        // What the board loses: an 'R' or 'C' board the chain its firmware keeps, which only an
        // update writes again; the others only their profiles.
        const bool chain = preset[0] == 'R' || preset[0] == 'C';
        EXPECT_EQ(f.prompts.History()[0].text,
                  chain ? "All profiles data and firmware settings\nin Device will be deleted!\n\n"
                          "The board's firmware must then be updated before settings can be saved "
                          "to it,\nand all profile settings chosen again.\n\nAre you sure?"
                        : "All profiles data\nin Device will be deleted!\n\nYou have to choose all "
                          "profile settings again\nand save them to the board.\n\nAre you sure?")
            << preset;
        EXPECT_EQ(f.prompts.History()[0].caption, "Total Clear to Device");
        EXPECT_TRUE(f.board.Reports().empty());
    }
}

TEST(WriteSettingsToBoard, UnservedBoardsAreAskedButNotTouched) {
    for (const char* preset : {"W", "A", "V"}) {
        TransferFixture f(preset);
        f.s.link.USBDeviceDetect_Win32();
        f.board.ClearRecords();
        EXPECT_FALSE(f.Write()) << preset;
        EXPECT_EQ(f.prompts.History().size(), 1u);
        EXPECT_TRUE(f.board.Reports().empty()) << preset;
    }
}

TEST(TotalClearAndReread, ErasesTheAreaAndTheReadFindsNoData) {
    struct Case {
        const char* preset;
        uint32_t restartWaitMs;
    };
    for (const Case c :
         {Case{"R", 6000}, Case{"C", 6000}, Case{"U", 2000}, Case{"B", 2000}, Case{"I", 2000}}) {
        TransferFixture f(c.preset);
        ASSERT_TRUE(f.Read());
        EditSets(f.bank);
        ASSERT_TRUE(f.Write());
        f.s.clock.Advance(1000);
        f.board.ClearRecords();
        f.statusTexts.clear();
        TransferContext context = f.Context();
        EXPECT_TRUE(TotalClearAndReread(context)) << c.preset;
        EXPECT_EQ(f.statusTexts, (std::vector<std::string>{"Restarting...", "OK",
                                                           "Reading profiles...", "No data", "OK"}))
            << c.preset;
        EXPECT_EQ(f.Area(), std::vector<uint8_t>(f.Area().size(), 0xFF)) << c.preset;
        EXPECT_EQ(f.bank.slots[4][24], 0) << c.preset;
        // The empty image made the write read the area once more before the erase.
        const std::vector<uint8_t> codes = Codes(f.board);
        const auto erase = std::find(codes.begin(), codes.end(), MEM_ERASE | 1);
        ASSERT_NE(erase, codes.end());
        EXPECT_EQ(std::count(codes.begin(), erase, MEM_READ), 18) << c.preset;
        // From the restart to the next contact: the restart wait, then the main window's second.
        const std::vector<sim::ReportRecord> restarts = f.board.MemoryReports(MEM_RESTART | 1);
        const std::vector<sim::ReportRecord> reads = f.board.MemoryReports(MEM_READ);
        ASSERT_FALSE(restarts.empty());
        EXPECT_GE(reads.back().atMs, restarts.back().atMs + c.restartWaitMs + 1000) << c.preset;
    }
}

TEST(WriteSettingsToBoard, DiagnosticsRestartFamilyRBoardsASecondTime) {
    // Total clear: the second restart comes after the six seconds, when the board is back.
    uint64_t elapsed[2][2] = {};
    for (const uint8_t debugLevel : {0, 1}) {
        for (const WriteMode mode : {WriteMode::Write, WriteMode::TotalClear}) {
            TransferFixture f("R");
            ASSERT_TRUE(f.Read());
            f.s.diagnostics.SetDebugLevel(debugLevel);
            const uint32_t restarts = f.board.RestartCount();
            const uint64_t start = f.s.clock.ElapsedMs();
            EXPECT_TRUE(f.Write(mode));
            elapsed[debugLevel][static_cast<int>(mode)] = f.s.clock.ElapsedMs() - start;
            EXPECT_EQ(f.statusTexts.back(), "OK");
            if (mode == WriteMode::TotalClear) {
                EXPECT_EQ(f.board.RestartCount(), restarts + 1 + debugLevel);
            }
        }
    }
    // A write restarts at once; the board is still away for the second one, but the wait stays.
    EXPECT_EQ(elapsed[1][1] - elapsed[0][1], 1000u);
    EXPECT_EQ(elapsed[1][0] - elapsed[0][0], 1000u);
}

TEST(WriteSettingsToBoard, ImagesTheSetsCannotBePlacedInAreRefused) {
    struct Case {
        const char* label;
        const char* preset;
        std::vector<uint8_t> area;
    };
    std::vector<Case> cases;
    {
        // Records block ends inside, board block would not.
        ProfileImageBuilder image;
        image.Block(ProfileImage::kTagHead, 4);
        image.Block(3, 1300);
        image.Block(ProfileImage::kTagProfiles, 644);
        cases.push_back({"R board block past the end", "R", image.Bytes()});
    }
    {
        ProfileImageBuilder image;
        image.Block(ProfileImage::kTagHead, 4);
        image.Block(3, 1500);
        image.Block(ProfileImage::kTagProfiles, 544);
        cases.push_back({"R records past the end", "C", image.Bytes()});
    }
    {
        // No records block, and the end mark too far back for a new one.
        ProfileImageBuilder image;
        image.Block(ProfileImage::kTagHead, 4);
        image.Block(3, 1400);
        image.End();
        cases.push_back({"R new block past the end", "R", image.Bytes()});
    }
    {
        // An erased length word right in the head puts the end in front of the image.
        ProfileImageBuilder image;
        image.Word(0, ProfileImage::kTagHead);
        cases.push_back({"R end before the image", "R", image.Bytes()});
    }
    {
        ProfileImageBuilder image(512);
        image.Block(ProfileImage::kTagHead, 4);
        image.Block(3, 446);
        image.Block(ProfileImage::kTagProfiles, 84);
        cases.push_back({"U records past 512", "U", image.Bytes()});
    }
    {
        // The tag-4 block lost its length word: the chain ends inside it, not at an end tag.
        // A block placed there would overwrite the checksum in front and be unreachable.
        ProfileImageBuilder image;
        image.Block(ProfileImage::kTagHead, 6, 0x01);
        image.Block(ProfileImage::kTagAppChecksum, 6, 0x77);
        image.Word(12, ProfileImage::kTagHeadWord);
        cases.push_back({"R erased length word behind the checksum", "R", image.Bytes()});
    }
    {
        ProfileImageBuilder image(512);
        image.Block(ProfileImage::kTagHead, 4);
        image.Word(4, ProfileImage::kTagAppChecksum);
        cases.push_back({"U erased length word", "U", image.Bytes()});
    }
    {
        // Neither records nor an end inside the area: the block went over the head before.
        ProfileImageBuilder image;
        image.Block(ProfileImage::kTagHead, 6, 0x01);
        image.Block(3, 0);
        cases.push_back({"R zero-length block", "R", image.Bytes()});
    }
    {
        ProfileImageBuilder image;
        image.Block(ProfileImage::kTagHead, 6, 0x01);
        image.Block(3, 1000, 0x11);
        image.Block(5, 1100, 0x22);
        cases.push_back({"C chain runs past the area", "C", image.Bytes()});
    }
    {
        ProfileImageBuilder image(512);
        image.Block(ProfileImage::kTagHead, 4);
        image.Block(3, 508, 0x11);
        cases.push_back({"B chain runs past 512", "B", image.Bytes()});
    }
    {
        // A board block in front of the records: the next read would take it, not the one the
        // write puts behind them.
        ProfileImageBuilder image;
        image.Block(ProfileImage::kTagHead, 6, 0x01);
        image.Block(ProfileImage::kTagBoardBlock, 212, 0x33);
        image.Block(ProfileImage::kTagProfiles, 644);
        image.End();
        cases.push_back({"R board block in front of the records", "R", image.Bytes()});
    }
    {
        ProfileImageBuilder image;
        image.Block(ProfileImage::kTagHead, 6, 0x01);
        image.Block(ProfileImage::kTagBoardBlock, 212, 0x33);
        image.End();
        cases.push_back({"C board block but no records", "C", image.Bytes()});
    }
    cases.push_back({"R without head", "R", std::vector<uint8_t>(2048, 0xFF)});
    cases.push_back({"C without head", "C", std::vector<uint8_t>(2048, 0x00)});
    for (const Case& c : cases) {
        TransferFixture f(c.preset);
        f.PokeArea(c.area);
        f.Read();
        f.board.ClearRecords();
        f.statusTexts.clear();
        EXPECT_TRUE(f.Write()) << c.label;
        EXPECT_EQ(f.statusTexts, (std::vector<std::string>{"Writing profiles...", "Failed"}))
            << c.label;
        EXPECT_TRUE(f.window.HasError(kStatusLineId)) << c.label;
        for (uint8_t code : Codes(f.board)) {
            EXPECT_EQ(code, MEM_READ) << c.label;
        }
        EXPECT_EQ(f.Area(), c.area) << c.label;
    }
}

}  // namespace
}  // namespace zelvo
