#include "ui/restore_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/operation_record.h"
#include "devicelink/protocol.h"
#include "simboard/sim_state_file.h"
#include "support/temp_dir.h"
#include "ui/program_run.h"
#include "ui/recovery.h"

namespace zelvo {
namespace {

using test::Bus;
using test::ProgramRun;

TEST(ParseBackupTime, ReadsTheNamesTimeAndRefusesAnythingElse) {
    using namespace std::chrono;
    EXPECT_EQ(ParseBackupTime("20261216T101500Z"),
              sys_days{year{2026} / 12 / 16} + hours{10} + minutes{15});
    EXPECT_EQ(ParseBackupTime("20240229T235959Z"),
              sys_days{year{2024} / 2 / 29} + hours{23} + minutes{59} + seconds{59});
    for (const char* bad :
         {"20250229T101500Z", "20261316T101500Z", "20261216T241500Z", "20261216T106000Z",
          "2026121xT101500Z", "20261216T101500", "20261216 101500Z", "", "2026-12-16T10:15:00Z"}) {
        EXPECT_FALSE(ParseBackupTime(bad)) << bad;
    }
    // A formatter gets the time; a text that names none stays as it is.
    const TimeFormatter plusOne = [](system_clock::time_point time) {
        return BackupTimeText(time + hours{1});
    };
    EXPECT_EQ(BackupTimeDisplay("20261216T101500Z", plusOne), "20261216T111500Z");
    EXPECT_EQ(BackupTimeDisplay("yesterday", plusOne), "yesterday");
    EXPECT_EQ(BackupTimeDisplay("20261216T101500Z", {}), "2026-12-16T10:15:00Z");
}

TEST(BackupTakenBefore, NamesTheOperationAndWhatTheRecordSaysOfIt) {
    const auto backup = [](const char* stem, const char* operation) {
        BackupEntry entry;
        entry.stem = stem;
        entry.info.operation = operation;
        return entry;
    };
    const auto record = [](const char* stem, const char* operation, OperationState state) {
        return std::optional<OperationRecord>(OperationRecord{operation, "", stem, state, ""});
    };
    struct Case {
        BackupEntry entry;
        std::optional<OperationRecord> record;
        const char* expected;
    };
    const Case cases[] = {
        {backup("a-write", "write"), std::nullopt, "before a settings write"},
        {backup("a-update", "update"), std::nullopt, "before a firmware update"},
        {backup("a-total-clear", "total-clear"), std::nullopt, "before a Total Clear"},
        {backup("a-restore", "restore"), std::nullopt, "before a restore"},
        {backup("a-clear-binding", "clear-binding"), std::nullopt, "before a Clear Binding"},
        // The record names another backup: it says nothing of this one.
        {backup("a-write", "write"), record("b-write", "write", OperationState::Started),
         "before a settings write"},
        {backup("a-write", "write"), record("a-write", "write", OperationState::Started),
         "before an unfinished settings write"},
        {backup("a-write", "write"), record("a-write", "write", OperationState::Verified),
         "before a settings write"},
        {backup("a-total-clear", "total-clear"),
         record("a-total-clear", "total-clear", OperationState::Failed),
         "before an unfinished Total Clear"},
        {backup("a-write", "write"), record("a-write", "write", OperationState::Recovered),
         "before an unfinished settings write, since recovered"},
        {backup("a-update", "update"), record("a-update", "update", OperationState::Unchanged),
         "before a firmware update that changed nothing"},
        // A backup taken again for the next operation: the record's operation is the one it was
        // taken before last.
        {backup("a-write", "write"), record("a-write", "update", OperationState::Started),
         "before an unfinished firmware update"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackupTakenBefore(c.entry, c.record), c.expected) << c.expected;
    }
}

// Local time in a zone one hour east of UTC, written day first: what a formatter of the view's
// does with the user's zone and format.
std::string CentralEuropean(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto local = floor<seconds>(time) + hours{1};
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss clock{local - day};
    char text[32];
    std::snprintf(text, sizeof text, "%02u.%02u.%04d %02d:%02d:%02d",
                  static_cast<unsigned>(date.day()), static_cast<unsigned>(date.month()),
                  static_cast<int>(date.year()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

// The list "Restore Backup..." offered, cancelled.
std::vector<std::string> OfferedRows(ProgramRun& run) {
    run.prompts.ClearHistory();
    run.prompts.QueueChoice(std::nullopt);
    run.window->OnCommand(kMenuRestoreBackupId);
    for (const ScriptedPrompts::Asked& asked : run.prompts.History()) {
        if (asked.kind == ScriptedPrompts::Kind::List) {
            return asked.items;
        }
    }
    ADD_FAILURE() << "no list";
    return {};
}

// A save, then a save cut off after its erase, on a 'U' board: the list names each backup by the
// user's local time, what it was taken before (the cut one as unfinished) and the lock and unlock
// positions it holds, in the unit the window shows.
TEST(WindowRestoreList, SaysWhenWhatBeforeAndWhichPositionsInTheWindowsUnit) {
    test::TempDir dir;
    const std::filesystem::path backups = dir / "backups";
    Bus bus("U", {});
    {
        ProgramRun run(bus, backups);
        run.window->InitDialog();
        // -10° and 50°: 1.40 ms and 2.00 ms.
        run.window->Bank().slots[0][24] = 140;
        run.window->Bank().slots[0][26] = 200;
        run.window->OnCommand(kSaveSettingsButtonId);
        ASSERT_EQ(run.Status(), "OK");
        ASSERT_TRUE(run.link.USBWaitForDevice(kBoardBackAttempts));
    }
    {
        const uint32_t cut = test::FirstEraseOfAWrite("U", sim::BoardStateBytes(bus.board), 160);
        ProgramRun run(bus, backups);
        run.window->InitDialog();
        run.window->Bank().slots[0][24] = 160;
        bus.board.GetFaults().unplugBeforeReport = cut;
        run.window->OnCommand(kSaveSettingsButtonId);
        ASSERT_NE(run.Status(), "OK");
    }
    bus.board.ReplugAfterPowerLoss();

    ProgramRun run(bus, backups);
    run.timeText = CentralEuropean;
    run.prompts.QueueAnswer(false);
    run.window->InitDialog();
    // The recovery question, in the same local time.
    ASSERT_FALSE(run.prompts.History().empty());
    EXPECT_EQ(run.prompts.History().front().text,
              "The last settings write on this board (16.12.2026 01:00:00) did not finish. Write "
              "back the settings saved before it?");

    EXPECT_EQ(OfferedRows(run),
              (std::vector<std::string>{
                  "16.12.2026 01:00:00, before an unfinished settings write, lock -10\u00B0, "
                  "unlock 50\u00B0, firmware 1.0.9",
                  "16.12.2026 01:00:00, before a settings write, no profiles stored, firmware "
                  "1.0.9"}));
    run.window->OnCommand(kMenuMillisecondsId);
    EXPECT_EQ(OfferedRows(run),
              (std::vector<std::string>{
                  "16.12.2026 01:00:00, before an unfinished settings write, lock 1.40ms, "
                  "unlock 2.00ms, firmware 1.0.9",
                  "16.12.2026 01:00:00, before a settings write, no profiles stored, firmware "
                  "1.0.9"}));
}

// After an update, the rows name the firmware each backup was taken under as the status field
// names the board's: the 'U' board's 1.256.20 after the program's image. Boards that keep seven
// sets show Set #1's positions.
TEST(WindowRestoreList, NamesTheFirmwareAsTheBoardReadsItAndSet1OnSevenSetBoards) {
    test::TempDir dir;
    const std::filesystem::path backups = dir / "backups";
    Bus bus("U", {});
    ProgramRun run(bus, backups);
    run.window->InitDialog();
    run.window->OnCommand(kMenuUpdateFirmwareId);
    ASSERT_EQ(run.Status(), "OK");
    bus.clock.Advance(1000);
    for (const uint8_t lock : {140, 150}) {
        run.window->Bank().slots[0][24] = lock;
        run.window->Bank().slots[0][26] = 200;
        run.window->OnCommand(kSaveSettingsButtonId);
        ASSERT_EQ(run.Status(), "OK");
        ASSERT_TRUE(run.link.USBWaitForDevice(kBoardBackAttempts));
    }
    // The first save found the area as the update's backup holds it and took that backup again.
    const std::vector<std::string> rows = OfferedRows(run);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].find(", before a settings write, lock -10\u00B0, unlock 50\u00B0, firmware "
                           "1.256.20"),
              std::string::npos)
        << rows[0];
    EXPECT_EQ(rows[1],
              "2026-12-16T00:00:00Z, before a firmware update, no profiles stored, "
              "firmware 1.0.9");

    Bus controller("R", {});
    ProgramRun r(controller, dir / "r-backups");
    r.window->InitDialog();
    r.window->Bank().slots[0][24] = 140;
    r.window->OnCommand(kSaveSettingsButtonId);
    ASSERT_EQ(r.Status(), "OK");
    ASSERT_TRUE(r.link.USBWaitForDevice(kBoardBackAttempts));
    r.window->Bank().slots[0][24] = 150;
    r.window->OnCommand(kSaveSettingsButtonId);
    ASSERT_EQ(r.Status(), "OK");
    const std::vector<std::string> rRows = OfferedRows(r);
    ASSERT_EQ(rRows.size(), 2u);
    EXPECT_NE(rRows[0].find(", before a settings write, Set #1 lock -10\u00B0, unlock None, "
                            "firmware 2.5.7"),
              std::string::npos)
        << rRows[0];
}

}  // namespace
}  // namespace zelvo
