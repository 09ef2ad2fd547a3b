// Two programs on one board: the second changing operation waits a few seconds for the first,
// then refuses with the first one's process id, and changes nothing: not the board, not the
// backups, not the record.
#include "backup/board_claim.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backup/backup_bench.h"
#include "backup/backup_files.h"
#include "backup/board_backup.h"
#include "backup/operation_hooks.h"
#include "backup/operation_record.h"
#include "platform/running_program.h"
#include "transfer/transfer_fixture.h"

namespace zelvo {
namespace {

using test::BackedUpContext;
using test::BackupBench;
using test::Erases;
using test::Notified;
using test::TransferFixture;

// Two programs' views of the same 'R' board (same serial, so the same backups folder); the first
// is in the middle of a write: backed up, and the board claimed.
struct TwoPrograms {
    TwoPrograms() {
        EXPECT_TRUE(first.Read());
        EXPECT_TRUE(second.Read());
        operation.emplace(first.s.link);
        EXPECT_TRUE(SaveAreaBackup(firstBackup, kBackupBeforeWrite, first.Area()));
        record = ReadOperationRecord(Folder());
        EXPECT_TRUE(record);
        second.board.ClearRecords();
        second.bank.slots[0][24] = 150;
    }
    std::filesystem::path Folder() const { return bench.Folder(first.s.link.Identity()); }

    BackupBench bench;
    TransferFixture first{"R"};
    TransferFixture second{"R"};
    BackupContext firstBackup{bench.settings, first.s.link, first.prompts, first.s.diagnostics};
    std::optional<BoardOperation> operation;
    std::optional<OperationRecord> record;
};

TEST(BoardClaim, ASecondChangeWaitsThenRefusesNamingTheFirstAndChangesNothing) {
    TwoPrograms p;
    const std::vector<uint8_t> before = p.second.Area();
    const uint64_t startMs = p.second.s.clock.ElapsedMs();
    TransferContext context = BackedUpContext(p.second, p.bench);
    EXPECT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
    EXPECT_EQ(p.second.statusTexts.back(), "Failed");
    std::string text;
    ASSERT_TRUE(Notified(p.second.prompts, kBoardBusyCaption, &text));
    EXPECT_EQ(text.rfind("Another program is changing this board (PID " +
                             std::to_string(CurrentProcessId()) + ")",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("Nothing on the board was changed"), std::string::npos);
    // It waited a few seconds on its clock for the first to finish.
    EXPECT_GE(p.second.s.clock.ElapsedMs() - startMs, kBoardClaimWaitMs);
    EXPECT_EQ(Erases(p.second.board), 0u);
    EXPECT_EQ(p.second.Area(), before);
    EXPECT_TRUE(p.second.s.link.LastBackup().empty());
    // The backups and the record are as the first program left them.
    EXPECT_EQ(p.bench.Backups(p.first.s.link.Identity()).size(), 1u);
    const std::optional<OperationRecord> record = ReadOperationRecord(p.Folder());
    ASSERT_TRUE(record);
    EXPECT_EQ(FormatOperationRecord(*record), FormatOperationRecord(*p.record));

    // Once the first program's operation has ended, the board is free again.
    EndBoardOperation(p.bench.settings, p.first.s.link.Identity(), p.first.s.link.LastBackup(),
                      OperationState::Verified);
    p.operation.reset();
    context.operationEnded = TransferEndHook(
        BackupContext{p.bench.settings, p.second.s.link, p.second.prompts, p.second.s.diagnostics});
    EXPECT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
    EXPECT_EQ(p.second.statusTexts.back(), "OK");
    EXPECT_EQ(ReadOperationRecord(p.Folder())->state, OperationState::Verified);
    const BackupEntry named{p.Folder(), ReadOperationRecord(p.Folder())->backup, {}};
    EXPECT_EQ(named.Name(), p.second.s.link.LastBackup());
}

// Passes time to a virtual clock; the first sleep runs `once` first.
class EventClock : public Clock {
  public:
    EventClock(VirtualClock& inner, std::function<void()> once)
        : inner_(inner), once_(std::move(once)) {}
    void SleepMs(uint32_t ms) override {
        if (once_) {
            std::exchange(once_, nullptr)();
        }
        inner_.SleepMs(ms);
    }
    uint32_t NowMs() override { return inner_.NowMs(); }

  private:
    VirtualClock& inner_;
    std::function<void()> once_;
};

TEST(BoardClaim, ABoardFreedDuringTheWaitIsTakenOnlyWhenItStillHoldsWhatWasRead) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed meanwhile" : "unchanged");
        TwoPrograms p;
        // The first program ends while the second waits, having changed the board or not.
        EventClock clock(p.second.s.clock, [&p, changed] {
            if (changed) {
                p.second.PokeArea(std::vector<uint8_t>(64, 0x5A));
            }
            p.operation.reset();
        });
        DeviceLink link(p.second.s.hid, clock, p.second.s.diagnostics);
        ASSERT_TRUE(link.USBDeviceDetect_Win32());
        BackupContext backup{p.bench.settings, link, p.second.prompts, p.second.s.diagnostics};
        const std::vector<uint8_t> read = p.second.Area();
        const BoardOperation operation(link);
        EXPECT_EQ(SaveAreaBackup(backup, kBackupBeforeWrite, read), !changed);
        std::string text;
        EXPECT_EQ(Notified(p.second.prompts, kBoardBusyCaption, &text), changed);
        if (changed) {
            EXPECT_EQ(text, kBoardChangedMeanwhileText);
            EXPECT_TRUE(link.LastBackup().empty());
            EXPECT_EQ(p.bench.Backups(p.first.s.link.Identity()).size(), 1u);
        } else {
            EXPECT_FALSE(link.LastBackup().empty());
        }
        EXPECT_EQ(Erases(p.second.board), 0u);
    }
}

}  // namespace
}  // namespace zelvo
