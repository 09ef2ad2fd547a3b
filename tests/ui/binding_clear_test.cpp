#include "ui/binding_clear.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backup/backup_bench.h"
#include "backup/operation_record.h"
#include "firmware/board_routines.h"
#include "main_window_bench.h"
#include "platform/byte_order.h"
#include "support/sim_link.h"
#include "ui/board_maintenance.h"

namespace zelvo {
namespace {

const std::vector<uint8_t> kBinding(kBindingPageBytes, 0x5C);

// A family U board that holds a binding.
struct BoundBoard {
    BoundBoard() : board(s.Attach("U")) {
        EXPECT_TRUE(board.GetMemory().PokeFlash(kBindingPageAddress, kBinding));
    }
    std::optional<std::string> Clear(const BackupSettings* backups) {
        return ClearBindingChecked(BindingClearContext{s.link, prompts, s.diagnostics, backups});
    }
    std::vector<uint8_t> Page() const {
        return board.GetMemory().ReadFlash(kBindingPageAddress, kBindingPageBytes);
    }

    test::SimLink s;
    sim::Board& board;
    ScriptedPrompts prompts;
};

TEST(ClearBinding, BacksUpThePageErasesItAndChecksItAfterTheRestart) {
    BoundBoard b;
    test::BackupBench bench;
    const std::optional<std::string> failure = b.Clear(&bench.settings);
    EXPECT_FALSE(failure) << *failure;
    EXPECT_EQ(b.Page(), std::vector<uint8_t>(kBindingPageBytes, 0xFF));

    const std::vector<BackupEntry> backups = bench.Backups(b.s.link.Identity());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].info.operation, kBackupBeforeClearBinding);
    EXPECT_EQ(backups[0].info.address, kBindingPageAddress);
    EXPECT_EQ(test::ReadFileBytes(backups[0].File(kBackupAreaExtension)), kBinding);

    // Update mode, erase, leave; a second later the restart, and the page read once it is back.
    const std::vector<sim::ReportRecord> controls = b.board.MemoryReports(MEM_CONTROL | 1);
    const std::vector<sim::ReportRecord> restarts = b.board.MemoryReports(MEM_RESTART | 1);
    ASSERT_EQ(controls.size(), 2u);
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(GetLe32(controls[1].bytes, 5), kControlLeaveUpdateMode);
    EXPECT_EQ(restarts[0].atMs - controls[1].atMs, 1000u);
    const std::vector<sim::ReportRecord> reads = b.board.MemoryReports(MEM_READ);
    ASSERT_FALSE(reads.empty());
    EXPECT_GT(reads.back().atMs, restarts[0].atMs);
    EXPECT_EQ(GetLe32(reads.back().bytes, 5) + GetLe32(reads.back().bytes, 9),
              kBindingPageAddress + kBindingPageBytes);
}

TEST(ClearBinding, AStepTheBoardDoesNotTakeFailsWithTheBoardsState) {
    struct Case {
        const char* name;
        std::function<void(sim::Faults&)> arm;
        const char* said;
        bool erased;
    };
    const Case cases[] = {
        {"update mode refused", [](sim::Faults& f) { f.writeTimeouts = 1; },
         "did not take the switch into its update mode", false},
        {"gone after update mode", [](sim::Faults& f) { f.unplugAfterReports = 1; },
         "the erase did not reach the board", false},
        {"gone after the erase", [](sim::Faults& f) { f.unplugAfterReports = 2; },
         "did not take the switch out of its update mode", true},
        {"gone after the restart", [](sim::Faults& f) { f.unplugAfterReports = 4; },
         "did not come back after its restart", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoundBoard b;
        c.arm(b.board.GetFaults());
        const std::optional<std::string> failure = b.Clear(nullptr);
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->find(c.said), std::string::npos) << *failure;
        EXPECT_EQ(b.Page() == kBinding, !c.erased);
    }
}

// Before the erase: a board that does not answer the read for the backup is named as the cause
// (not the disk); a board that refuses its update mode is unchanged, and its record says so.
TEST(ClearBinding, AFailureBeforeTheEraseSaysWhoseItWasAndLeavesNothingToRecover) {
    {
        BoundBoard b;
        test::BackupBench bench;
        b.board.GetFaults().failedStringReads = 100;
        b.board.GetFaults().failedStringIndex = kMemReadString;
        const std::optional<std::string> failure = b.Clear(&bench.settings);
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->find("the board did not answer the read of its binding page"),
                  std::string::npos)
            << *failure;
        EXPECT_EQ(failure->find("Make room"), std::string::npos) << *failure;
        EXPECT_EQ(b.Page(), kBinding);
        EXPECT_TRUE(bench.Backups(b.s.link.Identity()).empty());
    }
    {
        BoundBoard b;
        test::BackupBench bench;
        // The first open after the backup is the switch into the board's update mode.
        bool saved = false;
        bench.settings.saved = [&saved](const SavedBackup&) { saved = true; };
        b.board.GetFaults().refuseOpen = [&saved](uint32_t) { return std::exchange(saved, false); };
        const std::optional<std::string> failure = b.Clear(&bench.settings);
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->find("did not take the switch into its update mode"), std::string::npos)
            << *failure;
        EXPECT_EQ(b.Page(), kBinding);
        const std::optional<OperationRecord> record =
            ReadOperationRecord(bench.Folder(b.s.link.Identity()));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->state, OperationState::Unchanged);
        EXPECT_FALSE(IsOpen(*record));
    }
}

// The window with the firmware routines behind its maintenance menu, its status line recorded.
struct BindingWindow : test::WindowBench {
    explicit BindingWindow(const std::string& preset) : test::WindowBench(preset) {
        UseFirmwareMaintenance();
        window.InitDialog();
        events.TakePostedCommands();
        prompts.ClearHistory();
        Main().Subscribe([this](const FormEvent& event) {
            if (event.id == kStatusLineId && event.what == FormChange::Text) {
                statuses.push_back(Status());
            }
        });
    }
    std::vector<uint8_t> Page() const {
        return board->GetMemory().ReadFlash(kBindingPageAddress, kBindingPageBytes);
    }
    std::vector<std::string> statuses;
};

// The window warns before, shows the steps on the status line as the board goes through them,
// and ends with a message box that says what the board now holds.
TEST(ClearBinding, TheWindowWarnsShowsTheStepsAndSaysWhatItDid) {
    struct Case {
        const char* name;
        uint32_t unplugAfterReports;  // 0: the board stays
        std::vector<std::string> statuses;
        const char* said;
        bool erased;
    };
    const Case cases[] = {
        {"clean", 0, {"Clearing binding...", "Restarting...", "OK"}, "Binding cleared.\n\n", true},
        // The cable pulled after the switch into the update mode.
        {"unplugged",
         1,
         {"Clearing binding...", "Failed"},
         "Clear Binding failed: the erase did not reach the board",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BindingWindow bench("U");
        ASSERT_TRUE(bench.board->GetMemory().PokeFlash(kBindingPageAddress, kBinding));
        if (c.unplugAfterReports != 0) {
            bench.board->GetFaults().unplugAfterReports = c.unplugAfterReports;
        }
        bench.prompts.QueueAnswer(true);
        bench.window.OnCommand(kMenuClearBindingId);
        const std::vector<ScriptedPrompts::Asked>& asked = bench.prompts.History();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].kind, ScriptedPrompts::Kind::Question);
        EXPECT_NE(asked[0].text.find("the transmitter can no longer trigger the release\nuntil "
                                     "the board is bound to it again"),
                  std::string::npos)
            << asked[0].text;
        EXPECT_EQ(asked[0].questionDefault, QuestionDefault::No);
        EXPECT_EQ(asked[1].kind, ScriptedPrompts::Kind::Notice);
        EXPECT_EQ(asked[1].caption, kClearBindingCaption);
        EXPECT_EQ(asked[1].text.rfind(c.said, 0), 0u) << asked[1].text;
        EXPECT_EQ(bench.statuses, c.statuses);
        // What the board holds, whatever the window says.
        EXPECT_EQ(bench.Page() == std::vector<uint8_t>(kBindingPageBytes, 0xFF), c.erased);
        EXPECT_EQ(bench.Page() == kBinding, !c.erased);
    }
}

// A board without a binding page ('R') is not touched: the window says why instead of asking.
TEST(ClearBinding, TheWindowLeavesABoardWithoutBindingAlone) {
    BindingWindow bench("R");
    bench.board->ClearRecords();
    bench.prompts.SetDefaultAnswer(true);
    bench.window.OnCommand(kMenuClearBindingId);
    ASSERT_EQ(bench.prompts.History().size(), 1u);
    EXPECT_EQ(bench.prompts.History()[0].kind, ScriptedPrompts::Kind::Notice);
    EXPECT_EQ(bench.prompts.History()[0].text,
              "Board type 'R' keeps no binding; only 'U', 'B' and 'I' boards do");
    EXPECT_TRUE(bench.board->MemoryReports(MEM_RESTART | 1).empty());
    EXPECT_TRUE(bench.board->MemoryReports(MEM_CONTROL | 1).empty());
}

}  // namespace
}  // namespace zelvo
