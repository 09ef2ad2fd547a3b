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

TEST(ClearBinding, TheWindowShowsAFailureOnTheStatusLineAndInAMessageBox) {
    struct FirmwareBench : test::WindowBench {
        FirmwareBench() : test::WindowBench("U") {
            window.SetMaintenance(
                FirmwareMaintenance(window,
                                    MainWindowServices{link, prompts, events, resources,
                                                       diagnostics, clock, dir.Path()},
                                    FirmwareUpdateSetup{}));
        }
    };
    for (const bool unplug : {false, true}) {
        SCOPED_TRACE(unplug ? "unplugged" : "clean");
        FirmwareBench bench;
        bench.window.InitDialog();
        bench.events.TakePostedCommands();
        bench.prompts.ClearHistory();
        if (unplug) {
            bench.board->GetFaults().unplugAfterReports = 1;
        }
        bench.prompts.QueueAnswer(true);
        bench.window.OnCommand(kMenuClearBindingId);
        const std::vector<ScriptedPrompts::Asked>& asked = bench.prompts.History();
        if (!unplug) {
            EXPECT_EQ(asked.size(), 1u);
            EXPECT_NE(bench.Status(), "Failed");
            continue;
        }
        EXPECT_EQ(bench.Status(), "Failed");
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1].kind, ScriptedPrompts::Kind::Notice);
        EXPECT_EQ(asked[1].caption, kClearBindingCaption);
        EXPECT_NE(asked[1].text.find("Clear Binding failed: the erase did not reach the board"),
                  std::string::npos)
            << asked[1].text;
    }
}

}  // namespace
}  // namespace zelvo
