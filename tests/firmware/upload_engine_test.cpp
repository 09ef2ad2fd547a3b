#include "firmware/upload_engine.h"

#include <gtest/gtest.h>

#include "firmware/checksums.h"
#include "firmware/markers.h"
#include "firmware/upgrade_request.h"
#include "firmware/upload_layout.h"
#include "upgrade_test_support.h"

namespace zelvo {
namespace {

using test::MakeImage;
using test::UpgradeRig;

constexpr uint32_t kRSettings = 0x8003F000;

// An R image: the application's version block at `marker`, its end 0x400 further on.
FirmwareImage RImage(size_t marker) {
    return MakeImage(0x40000, marker + 0x404,
                     {{marker, VERSION_MARK}, {marker + 0x400, APP_END_MARK}});
}

TEST(UploadApplication, LayoutRPlacesThePartByItsMarker) {
    struct Case {
        size_t marker;
        size_t partStart;
        uint32_t firstAddress;
    };
    for (const Case& c : {Case{0x7014, 0x7000, 0x80007000}, Case{0x6014, 0x6000, 0x8000D000},
                          Case{20, 0, 0x80007000}}) {
        SCOPED_TRACE(c.marker);
        UpgradeRig rig("R");
        FirmwareImage image = RImage(c.marker);
        const size_t end = c.marker + 0x404;
        ASSERT_TRUE(UploadApplication(rig.context, "", image, 0));

        const std::vector<uint32_t> erases = rig.Addresses(MEM_ERASE);
        ASSERT_FALSE(erases.empty());
        EXPECT_EQ(erases.front(), c.firstAddress);
        const auto commits = rig.board.MemoryReports(MEM_COMMIT | 1);
        ASSERT_FALSE(commits.empty());
        EXPECT_EQ(GetLe32(commits.front().bytes, 5), c.firstAddress);
        EXPECT_EQ(test::ReportCount(commits.front()), 256u);
        // The first chunk goes into the write buffer as 8 pieces of 32 bytes.
        const auto pieces = rig.board.MemoryReports(MEM_WRITE | 1);
        for (uint32_t i = 0; i < 8; ++i) {
            EXPECT_EQ(GetLe32(pieces[i].bytes, 5), 0x5000 + 32 * i);
            EXPECT_EQ(pieces[i].bytes[4], 32);
        }
        const uint32_t count = static_cast<uint32_t>(end - c.partStart);
        EXPECT_EQ(
            rig.Flash(c.firstAddress, count),
            std::vector<uint8_t>(image.bytes.begin() + c.partStart, image.bytes.begin() + end));
        // An erased settings area gets the default start, with the checksum in tag 2.
        const uint16_t sum = SwappedWordSum16(image.bytes, c.partStart, end);
        std::vector<uint8_t> head = {0x01, 0x00, 0x06, 0x00, 0x01, 0x00, 0x04, 0x00,
                                     0x06, 0x00, 0x00, 0x04, 0x02, 0x00, 0x06, 0x00,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x00, 0xFF, 0xFF};
        PutLe16(head, 16, sum);
        EXPECT_EQ(rig.Flash(kRSettings, 24), head);

        EXPECT_EQ(rig.board.LastControlWord(), kControlLeaveUpdateMode);
        EXPECT_EQ(rig.progress.opened, 1);
        EXPECT_EQ(rig.progress.closed, 1);
        EXPECT_EQ(rig.progress.texts.front(), "Updating " + std::to_string(count) + " bytes");
        EXPECT_EQ(rig.progress.maximum, static_cast<int32_t>(count / 256 - 1));
    }
}

TEST(UploadApplication, RefusedImagesLeaveTheBoardUntouched) {
    struct Case {
        const char* name;
        const char* preset;
        FirmwareImage image;
    };
    const Case cases[] = {
        {"R marker at 0x5000", "R", RImage(0x5000)},
        {"R marker at 0x6000", "R", RImage(0x6000)},
        {"R marker at 32", "R", RImage(32)},
        {"R without end marker", "R", MakeImage(0x40000, 0x8000, {{0x7014, VERSION_MARK}})},
        {"A marker at 0x6002", "A",
         MakeImage(0x20000, 0x7000, {{0x6002, VERSION_MARK}, {0x6800, APP_END_MARK}})},
        {"L marker at 0x2002", "V",
         MakeImage(0x20000, 0x3000, {{0x2002, VERSION_MARK}, {0x2800, APP_END_MARK}})},
        {"U start marker at 0x1FFE", "U",
         MakeImage(0x7FFF, 0x2400, {{0x1FFE, APP_START_MARK}, {0x2300, APP_END_MARK}})},
        {"U without end marker", "U", MakeImage(0x7FFF, 0x2400, {{0x2002, APP_START_MARK}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpgradeRig rig(c.preset);
        FirmwareImage image = c.image;
        EXPECT_FALSE(UploadApplication(rig.context, "", image, UPG_RESTART));
        EXPECT_TRUE(rig.board.Reports().empty());
        EXPECT_EQ(rig.progress.opened, 0);
        EXPECT_EQ(image.bytes, c.image.bytes);
    }
}

TEST(UploadApplication, AcceptedOffsetsAndAlignmentByLayout) {
    struct Case {
        const char* serial;
        size_t marker;
        uint16_t word;
        bool accepted;
        size_t alignedStart;
    };
    const Case cases[] = {
        {"R", 0x6001, VERSION_MARK, true, 0x5E00}, {"R", 19, VERSION_MARK, false, 0},
        {"R", 31, VERSION_MARK, true, 0},          {"A", 0x6003, VERSION_MARK, true, 0x5000},
        {"L", 0x2003, VERSION_MARK, true, 0x1C00}, {"U", 0x2000, APP_START_MARK, true, 0x1E00},
        {"U", 0x2410, VERSION_MARK, true, 0x2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.serial) + " " + std::to_string(c.marker));
        BoardIdentity board;
        board.SerialNumber[0] = static_cast<uint8_t>(c.serial[0]);
        const ApplicationLayout layout = ApplicationLayoutFor(board);
        const FirmwareImage image = MakeImage(layout.kind == UploadLayoutKind::U ? 0x7FFF : 0x40000,
                                              0x7000, {{c.marker, c.word}, {0x6F00, APP_END_MARK}});
        const std::optional<ApplicationPlan> plan = PlanApplicationUpload(layout, image);
        ASSERT_EQ(plan.has_value(), c.accepted);
        if (plan) {
            EXPECT_EQ(plan->alignedStart, c.alignedStart);
        }
    }
}

// A family U image as the samples have it: start marker at 0x2002, checksum slot 0x200A (0),
// version block, end marker.
FirmwareImage UImage(size_t start) {
    FirmwareImage image = MakeImage(
        0x7FFF, start + 0x420,
        {{start + 2, APP_START_MARK}, {start + 0x10, VERSION_MARK}, {start + 0x400, APP_END_MARK}});
    PutLe16(image.bytes, start + 10, 0);
    PutLe16(image.bytes, start + 0x14, 0x0100);
    return image;
}

// A family U board takes seconds to restart into its loader and erase before the first chunk,
// and the chunks a fraction of one: the progress window is painted with a text before the board
// is first asked, names the erase while it lasts and moves its bar once it is over.
TEST(UploadApplication, LayoutUShowsItsEraseAsAStepOfItsOwn) {
    UpgradeRig rig("U");
    FirmwareImage image = UImage(0x2000);
    const uint64_t start = rig.clock.NowMs();
    uint32_t pumpsBeforeBoard = 0;
    std::string textBeforeBoard;
    rig.board.HoldBeforeReport(rig.board.ReportsReceived() + 1, [&] {
        pumpsBeforeBoard = rig.events.PumpCount();
        textBeforeBoard = rig.progress.texts.empty() ? "" : rig.progress.texts.back();
    });
    // The time the bar left its start, what the window said then, and the chunks written by then.
    uint64_t firstStepMs = 0;
    size_t writesAtFirstStep = 1;
    rig.progress.onPosition = [&](int32_t position) {
        if (position == 1) {
            firstStepMs = rig.clock.NowMs() - start;
            writesAtFirstStep = rig.board.MemoryReports(MEM_WRITE | 1).size();
        }
    };
    ASSERT_TRUE(UploadApplication(rig.context, "", image, UPG_RESTART));
    EXPECT_GE(pumpsBeforeBoard, 1u);
    EXPECT_EQ(textBeforeBoard, "Erasing...");
    // Restart into the loader (1.2 s), update mode (0.8 s) and the erase of 0x5800 (0.2 s).
    EXPECT_GE(firstStepMs, 2200u);
    EXPECT_EQ(writesAtFirstStep, 0u);
    // One step for the erase and one for each whole chunk (the bar's range has always left out
    // one chunk: the last, partial one here); the bar ends full.
    const size_t commits = rig.board.MemoryReports(MEM_COMMIT | 1).size();
    EXPECT_EQ(rig.progress.maximum, static_cast<int32_t>(commits) - 1);
    EXPECT_EQ(rig.progress.lastPosition, rig.progress.maximum);
}

TEST(UploadApplication, LayoutUStoresTheChecksumInTheImageAndSetsTheDelayedRestart) {
    UpgradeRig rig("U");
    const FirmwareImage original = UImage(0x2000);
    FirmwareImage image = original;
    ASSERT_TRUE(UploadApplication(rig.context, "", image, UPG_RESTART));

    EXPECT_EQ(GetLe16(image.bytes, 0x200A), WordSum16(original.bytes, 0x2000, 0x2402));
    // The loader runs after a restart; then update mode, and the page 0x5800 goes first.
    const auto& reports = rig.board.Reports();
    EXPECT_EQ(reports.front().bytes[3], MEM_RESTART | 1);
    const std::vector<uint32_t> erases = rig.Addresses(MEM_ERASE);
    ASSERT_GE(erases.size(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(erases.begin(), erases.begin() + 4),
              (std::vector<uint32_t>{0x5800, 0x2000, 0x2200, 0x2400}));
    // end marker + 2 - 0x2000 + 16 bytes, in chunks of 8 through the variant's write buffer.
    const auto commits = rig.board.MemoryReports(MEM_COMMIT | 1);
    EXPECT_EQ(commits.size(), (0x402u + 16 + 7) / 8);
    EXPECT_EQ(test::ReportCount(commits.front()), 8u);
    EXPECT_EQ(rig.Addresses(MEM_WRITE).front(), 0x200u);
    EXPECT_EQ(rig.Flash(0x2000, 0x402),
              std::vector<uint8_t>(image.bytes.begin() + 0x2000, image.bytes.begin() + 0x2402));
    EXPECT_EQ(rig.progress.texts.front(), "Erasing...");
    EXPECT_EQ(rig.progress.texts[1], "Updating 32767 bytes");
    EXPECT_EQ(rig.progress.texts.back(), "Restarting microcontroller");

    // The board's loader accepts what it was sent and starts it.
    EXPECT_TRUE(rig.board.GetBootloader().ApplicationRuns());
    EXPECT_TRUE(rig.board.GetBootloader().ApplicationChecks(rig.board.GetMemory()));

    // The poll restarts the board once more at its 100th tick.
    EXPECT_EQ(rig.delayed.DelayedRestartCount, 100);
    for (int tick = 1; tick < 100; ++tick) {
        EXPECT_FALSE(rig.delayed.Tick()) << tick;
    }
    EXPECT_TRUE(rig.delayed.Tick());
    EXPECT_FALSE(rig.delayed.Tick());
}

TEST(UploadApplication, LayoutUFromPage0x5800ErasesNothingBeforeTheLoop) {
    UpgradeRig rig("U");
    FirmwareImage image = UImage(0x5800);
    ASSERT_TRUE(UploadApplication(rig.context, "", image, 0));
    // Only the loop's erases, one per 512 bytes of the 0x412 sent.
    EXPECT_EQ(rig.Addresses(MEM_ERASE), (std::vector<uint32_t>{0x5800, 0x5A00, 0x5C00}));
    // Without UPG_RESTART the board is restarted only to enter its loader.
    EXPECT_EQ(rig.board.MemoryReports(MEM_RESTART | 1).size(), 1u);
    EXPECT_EQ(rig.delayed.DelayedRestartCount, 100);
}

TEST(UploadApplication, LayoutsLAndA) {
    struct Case {
        const char* preset;
        uint32_t settings;
        size_t partStart;
        uint32_t chunk;
        uint32_t pieces;
        uint32_t pieceBuffer;
        std::vector<uint32_t> erases;
        const char* text;
    };
    const Case cases[] = {
        {"V", 0xE0000, 0x700C, 64, 8, 0xED200, {0x7000, 0x7400, 0x7800}, "Updating 30724 bytes"},
        {"A", 0x38000, 0x7000, 256, 32, 0x40004200, {0x7000}, "Updating 2052 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        UpgradeRig rig(c.preset);
        ASSERT_TRUE(rig.board.GetMemory().PokeFlash(c.settings, test::Chain({{1, 1}, {2, 0}})));
        FirmwareImage image =
            MakeImage(0x20000, 0x7804, {{0x7014, VERSION_MARK}, {0x7800, APP_END_MARK}});
        ASSERT_TRUE(UploadApplication(rig.context, "", image, UPG_RESTART));

        // Only the upload's erases reach the program area; the store erases the settings.
        std::vector<uint32_t> erases = rig.Addresses(MEM_ERASE);
        erases.pop_back();
        EXPECT_EQ(erases, c.erases);
        const auto pieces = rig.board.MemoryReports(MEM_WRITE | 1);
        for (uint32_t i = 0; i < c.pieces; ++i) {
            EXPECT_EQ(GetLe32(pieces[i].bytes, 5), c.pieceBuffer + 8 * i);
            EXPECT_EQ(pieces[i].bytes[4], 8);
        }
        const auto commits = rig.board.MemoryReports(MEM_COMMIT | 1);
        EXPECT_EQ(GetLe32(commits.front().bytes, 5), 0x7000u);
        EXPECT_EQ(test::ReportCount(commits.front()), c.chunk);
        EXPECT_EQ(rig.progress.texts.front(), c.text);
        const uint16_t sum = WordSum16(image.bytes, c.partStart, 0x7804);
        const std::vector<uint8_t> chain = test::Chain({{1, 1}, {2, sum}});
        EXPECT_EQ(rig.Flash(c.settings, 12),
                  std::vector<uint8_t>(chain.begin(), chain.begin() + 12));
        EXPECT_EQ(rig.Flash(0x7000, 0x804),
                  std::vector<uint8_t>(image.bytes.begin() + 0x7000, image.bytes.begin() + 0x7804));
        EXPECT_TRUE(rig.board.GetBootloader().ApplicationRuns());
    }
}

TEST(UploadApplication, ChecksumStoreWritesTheAreaInTheLayoutsGroups) {
    // L: 256 commits of 8 bytes; A: one commit of 2048.
    for (const auto& [preset, settings, commitBytes, commitCount] :
         {std::tuple{"V", 0xE0000u, 8u, 256u}, std::tuple{"A", 0x38000u, 2048u, 1u}}) {
        SCOPED_TRACE(preset);
        UpgradeRig rig(preset);
        ASSERT_TRUE(rig.board.GetMemory().PokeFlash(settings, test::Chain({{1, 1}, {2, 0}})));
        FirmwareImage image =
            MakeImage(0x20000, 0x7804, {{0x7014, VERSION_MARK}, {0x7800, APP_END_MARK}});
        ASSERT_TRUE(UploadApplication(rig.context, "", image, 0));
        uint32_t count = 0;
        for (const auto& commit : rig.board.MemoryReports(MEM_COMMIT | 1)) {
            const uint32_t address = GetLe32(commit.bytes, 5);
            if (address >= settings && address < settings + 2048) {
                EXPECT_EQ(test::ReportCount(commit), commitBytes);
                ++count;
            }
        }
        EXPECT_EQ(count, commitCount);
    }
}

TEST(UploadApplication, FailuresInTheLoopOrTheStoreReportFailureButStillLeave) {
    struct Case {
        const char* name;
        std::function<void(sim::Faults&)> arm;
        bool armAtThirdChunk;
        bool storeRuns;
        bool allChunksCommitted;
    };
    const Case cases[] = {
        {"commit refused mid-way", [](sim::Faults& f) { f.refusedCommits = 1; }, true, false,
         false},
        {"piece refused mid-way", [](sim::Faults& f) { f.writeTimeouts = 1; }, true, false, true},
        {"settings area unreadable",
         [](sim::Faults& f) {
             f.failedStringReads = 1;
             f.failedStringIndex = 240;
         },
         false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpgradeRig rig("R");
        FirmwareImage image = RImage(0x7014);
        if (c.armAtThirdChunk) {
            rig.progress.onPosition = [&](int32_t position) {
                if (position == 3) {
                    c.arm(rig.board.GetFaults());
                }
            };
        } else {
            c.arm(rig.board.GetFaults());
        }
        EXPECT_FALSE(UploadApplication(rig.context, "", image, UPG_RESTART));
        EXPECT_EQ(rig.board.MemoryReports(MEM_READ).empty(), !c.storeRuns);
        // 0x418 bytes are 5 chunks of 256; the refused commit's chunk is the last one sent.
        EXPECT_EQ(rig.board.MemoryReports(MEM_COMMIT | 1).size(), c.allChunksCommitted ? 5u : 4u);
        // The board is still told to leave programming, and restarted.
        EXPECT_EQ(rig.Addresses(MEM_CONTROL).back(), kControlLeaveUpdateMode);
        EXPECT_EQ(rig.board.MemoryReports(MEM_RESTART | 1).size(), 1u);
        // Without its checksum the loader does not start the application.
        EXPECT_FALSE(rig.board.GetBootloader().ApplicationRuns());
    }
}

// An image whose bootloader part (R: from 0x2000) ends at 0x2400.
FirmwareImage BootImage(size_t start) {
    return MakeImage(start == 0 ? 0x20000 : 0x40000, 0x7804,
                     {{start + 0x100, INFO_MARK}, {start + 0x400, BOOT_END_MARK}});
}

TEST(UploadBootloader, Tag12IsAppendedWhenMissingAndReplacedWhenPresent) {
    struct Case {
        const char* name;
        const char* preset;
        uint32_t settings;
        std::vector<uint8_t> before;
        std::vector<std::pair<uint16_t, uint16_t>> afterBlocks;
        std::vector<uint8_t> afterEnd;
    };
    constexpr uint16_t kSum = 0xC5C5;  // stands for the checksum in the expectations
    const Case cases[] = {
        {"R appends",
         "R",
         kRSettings,
         test::Chain({{1, 1}, {2, 0x1234}}),
         {{1, 1}, {2, 0x1234}, {12, kSum}},
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"R replaces",
         "R",
         kRSettings,
         test::Chain({{1, 1}, {12, 0x0001}, {2, 0x1234}}),
         {{1, 1}, {12, kSum}, {2, 0x1234}},
         {0xFF, 0xFF, 0xFF, 0xFF}},
        // Family L makes the first word 1 whatever it was.
        {"L appends",
         "V",
         0xE0000,
         test::Chain({{5, 7}, {2, 0x1234}}),
         {{1, 7}, {2, 0x1234}, {12, kSum}},
         {0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpgradeRig rig(c.preset);
        std::vector<uint8_t> before = c.before;
        // Something after the chain's end stays put unless the new end covers it.
        before.insert(before.end(), {0x11, 0x22, 0x33, 0x44});
        ASSERT_TRUE(rig.board.GetMemory().PokeFlash(c.settings, before));
        const bool familyR = c.preset[0] == 'R';
        const FirmwareImage image = BootImage(familyR ? 0x2000 : 0);
        ASSERT_TRUE(UploadBootloader(rig.context, "", image));

        const size_t partStart = familyR ? 0x2000 : 0;
        const uint16_t sum = familyR ? SwappedWordSum16(image.bytes, partStart, 0x2404)
                                     : WordSum16(image.bytes, 0, 0x404);
        std::vector<std::pair<uint16_t, uint16_t>> blocks = c.afterBlocks;
        for (auto& [tag, value] : blocks) {
            if (value == kSum) {
                value = sum;
            }
        }
        std::vector<uint8_t> expected = test::Chain(blocks);
        expected.resize(expected.size() - 4);
        expected.insert(expected.end(), c.afterEnd.begin(), c.afterEnd.end());
        EXPECT_EQ(rig.Flash(c.settings, static_cast<uint32_t>(expected.size())), expected);

        const uint32_t count = 0x406;
        EXPECT_EQ(rig.Flash(0x80038000, count),
                  std::vector<uint8_t>(image.bytes.begin() + partStart,
                                       image.bytes.begin() + partStart + count));
        EXPECT_EQ(rig.progress.texts.front(), "Updating 1030 bytes");
        EXPECT_EQ(rig.progress.texts.back(), "Restarting microcontroller");
        EXPECT_EQ(rig.mainWindow.GetText(kStatusLineId), "Restarting...");
        // 'V' boards take one more control word after their bootloader changed.
        EXPECT_EQ(rig.board.LastControlWord(), familyR ? 0x02000000u : 0x00200002u);
        EXPECT_EQ(rig.events.PumpCount(), 0u);
    }
}

TEST(UploadBootloader, ErasedSettingsGetTheDefaultHeadAndMissingEndMarkerSendsNothing) {
    UpgradeRig rig("R");
    // The factory's settings start gone, as after a total clear.
    ASSERT_TRUE(rig.board.GetMemory().EraseFlashPage(kRSettings));
    const FirmwareImage image = BootImage(0x2000);
    ASSERT_TRUE(UploadBootloader(rig.context, "", image));
    std::vector<uint8_t> expected = {0x01, 0x00, 0x06, 0x00, 0x01, 0x00, 0x04, 0x00, 0x06, 0x00,
                                     0x00, 0x04, 0x02, 0x00, 0x06, 0x00, 0xFF, 0xFF, 0x0C, 0x00,
                                     0x06, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    PutLe16(expected, 22, SwappedWordSum16(image.bytes, 0x2000, 0x2404));
    EXPECT_EQ(rig.Flash(kRSettings, 28), expected);

    UpgradeRig untouched("R");
    const FirmwareImage noEnd = MakeImage(0x40000, 0x7804, {{0x2100, INFO_MARK}});
    EXPECT_FALSE(UploadBootloader(untouched.context, "", noEnd));
    EXPECT_TRUE(untouched.board.Reports().empty());
    EXPECT_EQ(untouched.progress.opened, 0);
}

TEST(UploadBootloader, AFalseEndInTheChainIsNotAppendedTo) {
    // The second block's length word is erased: the walk would answer two bytes before it.
    UpgradeRig rig("R");
    std::vector<uint8_t> chain = test::Chain({{1, 1}, {2, 0xFFFF}});
    PutLe16(chain, 8, 0xFFFF);
    chain.resize(12);
    ASSERT_TRUE(rig.board.GetMemory().PokeFlash(kRSettings, chain));
    ASSERT_TRUE(UploadBootloader(rig.context, "", BootImage(0x2000)));
    EXPECT_EQ(rig.Flash(kRSettings, 12), chain);
}

TEST(BoardRoutines, RestartAndClearBinding) {
    UpgradeRig u("U");
    EXPECT_EQ(ClearBinding(u.link), BindingErase::Erased);
    EXPECT_EQ(u.Addresses(MEM_CONTROL),
              (std::vector<uint32_t>{kControlUpdateMode, kControlLeaveUpdateMode}));
    EXPECT_EQ(u.Addresses(MEM_ERASE), std::vector<uint32_t>{0x7C00});
    EXPECT_TRUE(RestartBoard(u.link));
    EXPECT_EQ(u.board.RestartCount(), 1u);

    UpgradeRig r("R");
    EXPECT_EQ(ClearBinding(r.link), BindingErase::NotServed);
    EXPECT_TRUE(r.board.Reports().empty());
}

TEST(CodeSizeMessage, KilobytesAreRoundedUp) {
    EXPECT_EQ(KilobytesRoundedUp(0), 0u);
    EXPECT_EQ(KilobytesRoundedUp(1024), 1u);
    EXPECT_EQ(KilobytesRoundedUp(1025), 2u);
    EXPECT_EQ(KilobytesRoundedUp(32767), 32u);
    ScriptedPrompts prompts;
    ShowCodeSizeMessage(prompts, 32784, 32767);
    ASSERT_EQ(prompts.History().size(), 1u);
    EXPECT_EQ(prompts.History()[0].text, "\nCode size 33 KB is bigger than allowed size 32 KB");
    EXPECT_EQ(prompts.History()[0].caption, "Upgrade");
}

}  // namespace
}  // namespace zelvo
