/*
 * Cuts a simulated 'R' board off in the middle of a settings write or a firmware update, starts
 * the window program again, and checks what it offers and what the board's flash then holds. In
 * each test one Bus and one backups folder outlive several ProgramRun objects, so every new
 * ProgramRun is a fresh start that finds the flash and the operation record as the last one left
 * them. A cut board has to be replugged before the next start. The last test cuts nothing: it
 * reopens the record of a finished update by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/operation_record.h"
#include "devicelink/protocol.h"
#include "simboard/sim_state_file.h"
#include "support/temp_dir.h"
#include "support/traced_reports.h"
#include "ui/program_run.h"
#include "ui/recovery.h"

namespace zelvo {
namespace {

using test::Bus;
using test::ProgramRun;

// Raw flash bytes of the whole area, located by the board's own map, so a comparison notices a
// partial erase as well as a changed value.
std::vector<uint8_t> SettingsArea(const sim::Board& board) {
    const sim::MemoryMap& map = board.GetMemory().Map();
    return board.GetMemory().ReadFlash(map.settingsAddress, map.settingsSize);
}

TEST(WindowRecovery, AWriteCutOffIsOfferedBackAtTheNextStart) {
    // The cable goes right after the erase.
    const uint32_t cut = test::FirstEraseOfAWrite("R") + 1;
    test::TempDir dir;
    const std::filesystem::path backups = dir / "backups";
    Bus bus("R", {});
    std::vector<uint8_t> before;
    {
        // The run lives in its own block so that the program is gone before the board is replugged
        // and started on again.
        ProgramRun run(bus, backups);
        run.window->InitDialog();
        before = SettingsArea(bus.board);
        run.window->Bank().slots[0][24] = 140;
        // Armed only after InitDialog, so that the cut falls in the save. The number is that of
        // the first report lost: with the erase's number plus one, the erase still arrives and the
        // report after it does not.
        bus.board.GetFaults().unplugBeforeReport = cut;
        run.window->OnCommand(kSaveSettingsButtonId);
        EXPECT_NE(run.Status(), "OK");
    }
    bus.board.ReplugAfterPowerLoss();
    const std::vector<uint8_t> cutOff = SettingsArea(bus.board);
    // Without a visible difference here, the later checks for cutOff and before could not tell a
    // refused write-back from a finished one.
    ASSERT_NE(cutOff, before);
    const std::string question =
        "The last settings write on this board (2026-12-16T00:00:00Z) did not finish. Write back "
        "the settings saved before it?";
    const std::filesystem::path boardFolder = backups / "RZV000001001A01";

    // No: nothing is written, and the question comes again at the next start.
    for (int start = 0; start < 2; ++start) {
        ProgramRun run(bus, backups);
        // Queued before InitDialog because the question is asked while the dialog initialises.
        run.prompts.QueueAnswer(false);
        run.window->InitDialog();
        ASSERT_FALSE(run.prompts.History().empty());
        const ScriptedPrompts::Asked& asked = run.prompts.History().front();
        EXPECT_EQ(asked.kind, ScriptedPrompts::Kind::Question);
        EXPECT_EQ(asked.text, question);
        EXPECT_EQ(asked.caption, kRecoveryCaption);
        EXPECT_EQ(asked.questionDefault, QuestionDefault::No);
        EXPECT_EQ(SettingsArea(bus.board), cutOff);
        ASSERT_TRUE(ReadOperationRecord(boardFolder));
        // The record has to stay open after a No, since an open record is what brings the question
        // back in the second pass.
        EXPECT_TRUE(IsOpen(*ReadOperationRecord(boardFolder)));
    }

    // Yes: the settings saved before the write go back and are read back.
    ProgramRun run(bus, backups);
    // No answer is queued this time, so the question gets the prompts' default answer, which must
    // be Yes for the write-back checked below.
    run.window->InitDialog();
    // One question: the write-back asks nothing more.
    ASSERT_EQ(run.prompts.History().size(), 1u);
    EXPECT_EQ(run.prompts.History().front().text, question);
    EXPECT_EQ(SettingsArea(bus.board), before);
    EXPECT_EQ(run.Status(), "OK");
    ASSERT_TRUE(ReadOperationRecord(boardFolder));
    EXPECT_EQ(ReadOperationRecord(boardFolder)->state, OperationState::Recovered);

    // Recovered: the next start asks nothing.
    ProgramRun next(bus, backups);
    next.window->InitDialog();
    EXPECT_TRUE(next.prompts.History().empty());
}

// The backups in the board's folder taken before a firmware update.
std::vector<std::string> UpdateBackups(const std::filesystem::path& boardFolder) {
    std::vector<std::string> stems;
    for (const BackupEntry& entry : ListBoardBackups(boardFolder)) {
        // Backups taken for other operations, such as a settings save, share the folder and must
        // not enter the count.
        if (entry.info.operation == kBackupBeforeUpdate) {
            stems.push_back(entry.stem);
        }
    }
    return stems;
}

TEST(WindowRecovery, AnUpdateCutWhileItRewritesTheSettingsIsFinishedWithTheSetsSavedBeforeIt) {
    test::TempDir dir;
    const std::filesystem::path backups = dir / "backups";
    const std::filesystem::path boardFolder = backups / "RZV000001001A01";
    Bus bus("R", {});
    {
        ProgramRun run(bus, backups);
        run.window->InitDialog();
        run.window->Bank().slots[0][24] = 140;
        run.window->OnCommand(kSaveSettingsButtonId);
        ASSERT_EQ(run.Status(), "OK");
    }
    const std::vector<uint8_t> before = SettingsArea(bus.board);

    // An update of a copy of the board: what it leaves, and where it rewrites the settings area.
    std::vector<uint8_t> meant;
    uint32_t cut = 0;
    {
        test::TempDir learnDir;
        // The copy starts from the same state bytes, so its update should send the same reports as
        // the real one. Its separate backups folder keeps the rehearsal's record and backup out of
        // the folder under test.
        Bus learn("R", sim::BoardStateBytes(bus.board));
        ProgramRun run(learn, learnDir / "backups");
        run.window->InitDialog();
        // Drops the start-up's reports, so that the numbers found below count from the update
        // command, the same point at which the fault is armed on the real board.
        learn.board.ClearRecords();
        run.window->OnCommand(kMenuUpdateFirmwareId);
        ASSERT_EQ(run.Status(), "OK");
        meant = SettingsArea(learn.board);
        std::vector<std::vector<uint8_t>> reports;
        for (const sim::ReportRecord& report : learn.board.Reports()) {
            reports.push_back(report.bytes);
        }
        const sim::MemoryMap& map = learn.board.GetMemory().Map();
        const std::vector<uint32_t> commits =
            test::CommitsTo(reports, map.settingsAddress, map.settingsAddress + map.settingsSize);
        ASSERT_GE(commits.size(), 2u);
        // After the area's erase and its first commit: the sets are gone from the board.
        cut = commits[1];
    }
    // The finished update leaves other bytes than the old area, so matching meant at the end shows
    // that the update ran, not merely that the old bytes were put back.
    ASSERT_NE(meant, before);
    {
        ProgramRun run(bus, backups);
        run.window->InitDialog();
        bus.board.GetFaults().unplugBeforeReport = cut;
        run.window->OnCommand(kMenuUpdateFirmwareId);
        EXPECT_NE(run.Status(), "OK");
    }
    bus.board.ReplugAfterPowerLoss();
    ASSERT_NE(SettingsArea(bus.board), before);
    const std::vector<std::string> first = UpdateBackups(boardFolder);
    ASSERT_EQ(first.size(), 1u);

    // The next start offers the update again; it finishes with the sets saved before the cut.
    ProgramRun run(bus, backups);
    run.window->InitDialog();
    // InitDialog only posts the update command; it runs here.
    run.RunPosted();
    EXPECT_EQ(run.Status(), "OK");
    EXPECT_EQ(SettingsArea(bus.board), meant);
    // The resumed update must add no backup of its own: the area is partly erased by now, and a
    // new backup would hold that instead of the user's sets.
    EXPECT_EQ(UpdateBackups(boardFolder), first);
    const std::optional<OperationRecord> record = ReadOperationRecord(boardFolder);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->backup, first[0]);
    EXPECT_EQ(record->state, OperationState::Recovered);
}

// An update zelvo-cli ran from an image file: the window installs only the built-in images, so
// it names the file and the command that finishes the update, and changes nothing.
TEST(WindowRecovery, AnUnfinishedUpdateFromAnImageFileIsLeftToTheCommandThatHasIt) {
    test::TempDir dir;
    const std::filesystem::path backups = dir / "backups";
    const std::filesystem::path boardFolder = backups / "RZV000001001A01";
    Bus bus("R", {});
    {
        ProgramRun run(bus, backups);
        run.window->InitDialog();
        run.window->OnCommand(kMenuUpdateFirmwareId);
        ASSERT_EQ(run.Status(), "OK");
    }
    // A real update supplies a complete record; only the fields that mark it unfinished and name
    // an image are changed.
    std::optional<OperationRecord> record = ReadOperationRecord(boardFolder);
    ASSERT_TRUE(record);
    record->state = OperationState::Started;
    record->finished.clear();
    // The path contains spaces, so the command in the notice has to quote it to pass it as one
    // argument.
    record->image = OperationImage{"/home/pilot/zelvo r 2.bin", 0x12345678};
    ASSERT_TRUE(WriteOperationRecord(boardFolder, *record));
    // Taken before the start, so that a change made by InitDialog itself would show too.
    const std::vector<uint8_t> state = sim::BoardStateBytes(bus.board);

    ProgramRun run(bus, backups);
    run.window->InitDialog();
    ASSERT_EQ(run.prompts.History().size(), 1u);
    const ScriptedPrompts::Asked& notice = run.prompts.History().front();
    EXPECT_EQ(notice.kind, ScriptedPrompts::Kind::Notice);
    EXPECT_EQ(notice.caption, kRecoveryCaption);
    EXPECT_NE(notice.text.find("It was installing the image file /home/pilot/zelvo r 2.bin. "
                               "Finish it with:\nzelvo-cli update-firmware --image "
                               "\"/home/pilot/zelvo r 2.bin\""),
              std::string::npos)
        << notice.text;
    const std::vector<uint32_t> posted = run.events.PostedCommands();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), uint32_t{kMenuUpdateFirmwareId}), 0);
    // Runs whatever the start did post, so that a write put off to a queued command would show in
    // the comparison below.
    run.RunPosted();
    EXPECT_EQ(sim::BoardStateBytes(bus.board), state);
    EXPECT_EQ(ReadOperationRecord(boardFolder)->state, OperationState::Started);
}

}  // namespace
}  // namespace zelvo
