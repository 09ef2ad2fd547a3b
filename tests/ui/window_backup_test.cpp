/*
 * Drives the main window against a simulated board to check that a save is preceded by a backup
 * and that a chosen backup can be put back. The window is worked through its commands, with
 * answers queued in the scripted prompts beforehand. Results are then read from three sides: the
 * status line, the prompt history, and the board's flash and recorded reports. The records and the
 * history are cleared between steps where a check must see just the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/restore.h"
#include "firmware/upgrade_context.h"
#include "form/parachute_controls.h"
#include "main_window_bench.h"
#include "transfer/settings_area.h"

namespace zelvo {
namespace {

using Kind = ScriptedPrompts::Kind;

// The bench's board and services under a window that backs up into `folder`.
struct BackedUpWindow {
    // InitDialog comes before the clearing, so the reports and prompts of the start-up do not
    // count in a test. The default answer lets a save or restore go ahead when the test has queued
    // no answer to its question.
    BackedUpWindow(test::WindowBench& bench, const std::filesystem::path& folder)
        : window(MainWindowServices{bench.link, bench.prompts, bench.events, bench.resources,
                                    bench.diagnostics, bench.clock, bench.dir.Path(),
                                    BackupSettings{folder, "1.2.3", {}, {}}},
                 bench.Ports(), bench.Maintenance()) {
        window.InitDialog();
        bench.board->ClearRecords();
        bench.prompts.ClearHistory();
        bench.prompts.SetDefaultAnswer(true);
    }
    // Built from the bench's parts. Each test declares the bench first, so the window is destroyed
    // before it.
    MainWindowLogic window;
};

// Reads the flash of the simulated board directly, not through the window, so a check does not
// depend on what the window believes it wrote. The area comes from the link's identity and is
// dereferenced unchecked: use it only with a board that has a settings area.
std::vector<uint8_t> Area(test::WindowBench& bench) {
    const SettingsArea area = *SettingsAreaOf(bench.link.Identity());
    return bench.board->GetMemory().ReadFlash(area.address, area.size);
}

TEST(WindowBackup, SaveToDeviceLeavesABackupOfTheAreaBefore) {
    test::WindowBench bench("C");
    const std::filesystem::path folder = bench.dir / "backups";
    BackedUpWindow backed(bench, folder);
    // Makes the save change the area. Otherwise a backup taken after the write would look the same
    // as one taken before it.
    backed.window.Bank().boardBlock.fill(0x42);
    const std::vector<uint8_t> before = Area(bench);

    backed.window.OnCommand(kSaveSettingsButtonId);
    EXPECT_EQ(backed.window.MainWindow().GetText(kStatusLineId), "OK");
    ASSERT_NE(Area(bench), before);
    const std::vector<BackupEntry> backups = ListBackups(folder);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].info.operation, kBackupBeforeWrite);
    EXPECT_EQ(backups[0].info.program, "1.2.3");
    EXPECT_EQ(test::ReadFileBytes(backups[0].File(kBackupAreaExtension)), before);
}

TEST(WindowBackup, ABackupThatFailsStopsSaveToDeviceWithAMessageBox) {
    test::WindowBench bench("R");
    // A plain file stands where the backup folder needs a parent folder, so the backup folder
    // cannot be created.
    test::WriteFileBytes(bench.dir / "blocker", {1});
    BackedUpWindow backed(bench, bench.dir / "blocker" / "backups");
    const std::vector<uint8_t> before = Area(bench);

    backed.window.OnCommand(kSaveSettingsButtonId);
    EXPECT_EQ(backed.window.MainWindow().GetText(kStatusLineId), "Failed");
    EXPECT_EQ(Area(bench), before);
    // No erase was asked of the board, so the save stopped before touching the flash.
    EXPECT_TRUE(bench.board->MemoryReports(MEM_ERASE | 0x01).empty());
    const std::vector<ScriptedPrompts::Asked>& asked = bench.prompts.History();
    // The order shows that the user is asked about the write first and the backup is tried after
    // that.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].caption, kWriteQuestionCaption);
    EXPECT_EQ(asked[1].kind, Kind::Notice);
    EXPECT_EQ(asked[1].caption, "Backup Error");
    EXPECT_NE(asked[1].text.find((bench.dir / "blocker").string()), std::string::npos)
        << asked[1].text;
}

// The list of "Restore Backup...", as the window offered it.
const ScriptedPrompts::Asked* OfferedList(const test::WindowBench& bench) {
    // Returns the first list in the history, or null if none was offered. The pointer leads into
    // the bench's history, so it must not be used after ClearHistory.
    for (const ScriptedPrompts::Asked& asked : bench.prompts.History()) {
        if (asked.kind == Kind::List) {
            return &asked;
        }
    }
    return nullptr;
}

TEST(WindowRestore, TheChosenBackupOfThisBoardGoesBack) {
    test::WindowBench bench("C");
    const std::filesystem::path folder = bench.dir / "backups";
    BackedUpWindow backed(bench, folder);
    const std::vector<uint8_t> first = Area(bench);
    backed.window.Bank().boardBlock.fill(0x42);
    backed.window.OnCommand(kSaveSettingsButtonId);
    backed.window.Bank().boardBlock.fill(0x43);
    backed.window.OnCommand(kSaveSettingsButtonId);
    ASSERT_TRUE(bench.link.USBWaitForDevice(kBoardBackAttempts));
    const std::vector<BackupEntry> saved = ListBackups(folder);
    ASSERT_EQ(saved.size(), 2u);
    // Without a change here, finding the first contents again after the restore would prove
    // nothing.
    ASSERT_NE(Area(bench), first);
    bench.prompts.ClearHistory();

    // The older one, second in the list.
    bench.prompts.QueueChoice(1);
    backed.window.OnCommand(kMenuRestoreBackupId);
    const ScriptedPrompts::Asked* list = OfferedList(bench);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption, "Restore Backup");
    // Newest first: the sets the first save wrote, then the board as it came (no profiles).
    // Without a formatter of the view's the times are UTC.
    ASSERT_EQ(list->items.size(), 2u);
    // rfind from position 0 matches a prefix only, so the text after "lock " stays open.
    // ListBackups gives the oldest first and the window the newest first: items[0] belongs to
    // saved[1].
    EXPECT_EQ(
        list->items[0].rfind(
            BackupTimeDisplay(saved[1].info.time) + ", before a settings write, Set #1 lock ", 0),
        0u)
        << list->items[0];
    EXPECT_EQ(list->items[1], BackupTimeDisplay(saved[0].info.time) +
                                  ", before a settings write, no profiles stored, firmware 2.5.7");
    EXPECT_EQ(bench.prompts.History().back().kind, Kind::Question);
    EXPECT_EQ(backed.window.MainWindow().GetText(kStatusLineId), "OK");
    EXPECT_EQ(Area(bench), first);
    // The restore takes a backup of its own before writing, and being the newest it comes last.
    EXPECT_EQ(ListBackups(folder).back().info.operation, kBackupBeforeRestore);
}

TEST(WindowRestore, TheScreenShowsWhatTheRestoreWroteAndTheNextSaveKeepsIt) {
    test::WindowBench bench("U");
    const std::filesystem::path folder = bench.dir / "backups";
    BackedUpWindow backed(bench, folder);
    Form& main = backed.window.MainWindow();
    // Three saves, each of another lock position chosen as the user chooses it.
    std::vector<std::vector<uint8_t>> saved;
    // Each backup holds the area before its save, so the third one, the newest, equals saved[1],
    // written with lock selection 2.
    for (const int lock : {1, 2, 3}) {
        main.SetSelection(kLockPositionChoice, lock);
        backed.window.OnCommand(kLockPositionChoice);
        backed.window.OnCommand(kSaveSettingsButtonId);
        ASSERT_TRUE(bench.link.USBWaitForDevice(kBoardBackAttempts));
        ASSERT_EQ(main.GetText(kStatusLineId), "OK");
        saved.push_back(Area(bench));
    }
    // Tells a real restore from one that left the third save in place.
    ASSERT_NE(saved[1], saved[2]);

    // The newest backup holds what the second save wrote.
    bench.prompts.QueueChoice(0);
    backed.window.OnCommand(kMenuRestoreBackupId);
    ASSERT_TRUE(bench.link.USBWaitForDevice(kBoardBackAttempts));
    ASSERT_EQ(main.GetText(kStatusLineId), "OK");
    ASSERT_EQ(Area(bench), saved[1]);
    EXPECT_EQ(main.GetSelection(kLockPositionChoice), 2);
    // The screen is the board's: no unsaved-edits mark, and Quit asks nothing.
    EXPECT_EQ(main.GetText(kSerialNumberTextId).find('*'), std::string::npos)
        << main.GetText(kSerialNumberTextId);

    // Saves without an edit. If the window still held the third save's settings, this would write
    // them back over the restored ones.
    backed.window.OnCommand(kSaveSettingsButtonId);
    ASSERT_TRUE(bench.link.USBWaitForDevice(kBoardBackAttempts));
    EXPECT_EQ(main.GetText(kStatusLineId), "OK");
    EXPECT_EQ(Area(bench), saved[1]);
    bench.prompts.ClearHistory();
    backed.window.OnClose();
    EXPECT_TRUE(bench.prompts.History().empty());
}

TEST(WindowRestore, AnotherBoardsBackupIsRefusedAndNothingIsWritten) {
    test::WindowBench bench("C");
    const std::filesystem::path folder = bench.dir / "backups";
    BackedUpWindow backed(bench, folder);
    backed.window.OnCommand(kSaveSettingsButtonId);
    ASSERT_TRUE(bench.link.USBWaitForDevice(kBoardBackAttempts));
    // The backup's info now says it is of another board.
    BackupEntry backup = ListBackups(folder).at(0);
    backup.info.serial = "CZV000009999A01";
    const std::string info = FormatBackupInfo(backup.info);
    // Rewrites the info file alone; the saved area stays as it was, so the refusal rests on the
    // serial.
    test::WriteFileBytes(backup.File(kBackupInfoExtension),
                         std::vector<uint8_t>(info.begin(), info.end()));
    // The save above erased flash too; its reports must go, or the last check would find them.
    bench.board->ClearRecords();
    bench.prompts.ClearHistory();

    bench.prompts.QueueChoice(0);
    backed.window.OnCommand(kMenuRestoreBackupId);
    const std::vector<ScriptedPrompts::Asked>& asked = bench.prompts.History();
    // The backup is still offered in the list; the refusal follows the choice, with no question in
    // between.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, Kind::List);
    EXPECT_EQ(asked[1].kind, Kind::Notice);
    EXPECT_EQ(asked[1].caption, "Restore Backup");
    EXPECT_NE(asked[1].text.find("is of another board (type 'C', serial CZV000009999A01)"),
              std::string::npos)
        << asked[1].text;
    EXPECT_EQ(backed.window.MainWindow().GetText(kStatusLineId), "Failed");
    EXPECT_TRUE(bench.board->MemoryReports(MEM_ERASE | 0x01).empty());
}

TEST(WindowRestore, ABoardWithoutBackupsGetsANoticeAndNoList) {
    test::WindowBench bench("R");
    BackedUpWindow backed(bench, bench.dir / "backups");
    backed.window.OnCommand(kMenuRestoreBackupId);
    // With nothing to choose from, the notice takes the place of the list and is the single
    // prompt.
    EXPECT_EQ(OfferedList(bench), nullptr);
    const std::vector<ScriptedPrompts::Asked>& asked = bench.prompts.History();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, Kind::Notice);
    EXPECT_EQ(asked[0].caption, "Restore Backup");
    EXPECT_EQ(asked[0].text.rfind("There are no backups of the board ", 0), 0u) << asked[0].text;
    EXPECT_TRUE(bench.board->MemoryReports(MEM_ERASE | 0x01).empty());
}

}  // namespace
}  // namespace zelvo
