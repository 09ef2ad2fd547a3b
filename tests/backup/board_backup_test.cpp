/*
 * Runs writes, Total Clears and firmware updates against simulated boards and checks that the
 * settings area is saved before the board is erased. A fixture or upgrade rig supplies the board,
 * the bench supplies the backup settings and folder, and a context or hook joins the two. A
 * typical test copies the area, runs the operation, then compares the status text, the recorded
 * erases, the backup files and the operation record. Saving leaves that record at Started; a
 * separate ending step closes it and prunes old backups. Other tests cover restoring, refusals,
 * and the read-back check after a write.
 */
#include "backup/board_backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "backup/backup_bench.h"
#include "backup/backup_files.h"
#include "backup/crc32.h"
#include "backup/operation_hooks.h"
#include "backup/operation_record.h"
#include "backup/restore.h"
#include "firmware/firmware_update_command.h"
#include "firmware/upgrade_test_support.h"
#include "settings/profile_file_format.h"
#include "support/temp_dir.h"
#include "transfer/transfer_fixture.h"

namespace zelvo {
namespace {

using Kind = ScriptedPrompts::Kind;
using test::BackedUpContext;
using test::BackupBench;
using test::Erases;
using test::Notified;
using test::PlainWrite;
using test::TempDir;
using test::TransferFixture;

// Runs both modes on four presets with a fresh fixture and bench each time, so a backup found in
// the folder can only come from the operation under test.
TEST(SettingsBackup, WriteAndTotalClearSaveTheAreaAsItWasBefore) {
    for (const char* preset : {"R", "C", "U", "B"}) {
        for (const WriteMode mode : {WriteMode::Write, WriteMode::TotalClear}) {
            SCOPED_TRACE(std::string(preset) + (mode == WriteMode::Write ? " write" : " clear"));
            TransferFixture f(preset);
            BackupBench bench;
            ASSERT_TRUE(f.Read());
            // Sets on the board first, then others in the bank.
            f.bank.slots[0][24] = 140;
            // The plain write puts 140 and the 0x42 block on the board, and afterwards only the
            // bank moves on to 150. A backup taken from the bank would therefore hold 150 and fail
            // the comparison with the area, which still holds 140.
            f.bank.boardBlock.fill(0x42);
            PlainWrite(f);
            f.bank.slots[0][24] = 150;
            // Must be copied before the operation, as this is the only record of the old bytes
            // once the write has replaced them.
            const std::vector<uint8_t> before = f.Area();
            TransferContext context = BackedUpContext(f, bench);
            ASSERT_TRUE(WriteSettingsToBoard(context, mode));
            EXPECT_EQ(f.statusTexts.back(), "OK");
            // Guards the comparison below: if the operation had left the area alone, a backup
            // taken too late would match as well.
            ASSERT_NE(f.Area(), before);

            const std::vector<BackupEntry> backups = bench.Backups(f.s.link.Identity());
            ASSERT_EQ(backups.size(), 1u);
            const BackupEntry& backup = backups[0];
            EXPECT_EQ(test::ReadFileBytes(backup.File(kBackupAreaExtension)), before);
            EXPECT_EQ(backup.stem, std::string("20261216T000000Z-") +
                                       (mode == WriteMode::Write ? "write" : "total-clear"));
            // The first letter of the preset name doubles as the board type, which the set count
            // below relies on too.
            EXPECT_EQ(backup.info.boardType, preset[0]);
            EXPECT_EQ(backup.info.serial, f.board.Preset().serial);
            EXPECT_EQ(backup.info.size, before.size());
            EXPECT_EQ(backup.info.program, "9.8.7");
            EXPECT_FALSE(backup.info.firmware.empty());
            // The folder starts out empty, so numbering begins at 1 and not at 0.
            EXPECT_EQ(backup.info.sequence, 1u);
            EXPECT_EQ(backup.info.areaCrc32, Crc32(before));
            // 'U' and 'B' boards have one set in their area and 'R' and 'C' boards have seven, so
            // the count has to follow the board type.
            const bool singleSet = preset[0] == 'U' || preset[0] == 'B';
            EXPECT_EQ(backup.info.sets, singleSet ? 1u : 7u);
            EXPECT_TRUE(backup.Good());
            // The operation after it started; its caller tells how it ended.
            const std::optional<OperationRecord> record = ReadOperationRecord(backup.folder);
            ASSERT_TRUE(record);
            EXPECT_EQ(record->backup, backup.stem);
            EXPECT_EQ(record->operation, backup.info.operation);
            EXPECT_EQ(record->state, OperationState::Started);
            // The backup also carries the sets as a profile file, which has to parse by itself and
            // hold the sets completely, apart from the raw area bytes.
            const auto profiles =
                ParseProfileFile(test::ReadFileBytes(backup.File(kBackupProfilesExtension)));
            ASSERT_TRUE(profiles);
            EXPECT_EQ(profiles->kind, ProfileFileKind::AllSets);
            EXPECT_TRUE(profiles->Complete());
            EXPECT_EQ(profiles->header.SerialText(), f.board.Preset().serial);
            // The bench collects what the saved callback is given; one entry shows that the
            // callback ran once, with the path of the info file.
            ASSERT_EQ(bench.saved.size(), 1u);
            EXPECT_EQ(bench.saved[0].info, backup.File(kBackupInfoExtension));
        }
    }
}

TEST(SettingsBackup, TheUpdateSavesTheAreaBeforeItStarts) {
    test::UpgradeRig rig("R");
    BackupBench bench;
    // The update knows nothing of backups itself: it calls this hook, so the hook has to be in
    // place before the command runs.
    rig.context.backupSettings =
        UpdateBackupHook(BackupContext{bench.settings, rig.link, rig.prompts, rig.diagnostics});
    // Dereferenced without a check, which holds because an 'R' board has a settings area; a preset
    // without one could not be used here.
    const SettingsArea area = *SettingsAreaOf(rig.link.Identity());
    const std::vector<uint8_t> before = rig.Flash(area.address, area.size);
    // The command asks for confirmation while it runs, so the answer has to be queued beforehand.
    rig.prompts.QueueAnswer(true);
    FirmwareUpdateCommand(rig.context);

    const std::vector<BackupEntry> backups = bench.Backups(rig.link.Identity());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].info.operation, "update");
    // The expected bytes were read from flash before the command, so this match shows that the
    // hook saved the state before the update.
    EXPECT_EQ(test::ReadFileBytes(backups[0].File(kBackupAreaExtension)), before);
    // The backup's reads come before the first erase of the update.
    EXPECT_FALSE(rig.Addresses(MEM_ERASE).empty());
}

// These boards keep a checksum block chain in the area that the update erases, so the backup has
// to cover it even though it holds no ordinary sets.
TEST(SettingsBackup, UpdatesOfAAndLBoardsSaveTheirChecksumAreaBeforeItsErase) {
    // Preset 'V' stands for the L boards here and is paired with their address, so the preset
    // letter and the letter in the constant differ.
    for (const auto& [preset, address] :
         {std::pair{"A", kSettingsAreaAddressA}, std::pair{"V", kSettingsAreaAddressL}}) {
        SCOPED_TRACE(preset);
        test::UpgradeRig rig(preset);
        BackupBench bench;
        rig.context.backupSettings =
            UpdateBackupHook(BackupContext{bench.settings, rig.link, rig.prompts, rig.diagnostics});
        // The area as the boards keep it: the chain with the application's checksum block.
        ASSERT_TRUE(rig.board.GetMemory().PokeFlash(address, test::Chain({{1, 1}, {2, 0x1234}})));
        // Read after the chain has been poked in, so that the expected bytes include it.
        const std::vector<uint8_t> before = rig.Flash(address, kSettingsAreaBytes);
        rig.prompts.QueueAnswer(true);
        EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Succeeded);

        const std::vector<BackupEntry> backups = bench.Backups(rig.link.Identity());
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(backups[0].info.operation, kBackupBeforeUpdate);
        EXPECT_EQ(backups[0].info.address, address);
        EXPECT_EQ(test::ReadFileBytes(backups[0].File(kBackupAreaExtension)), before);
        // The update went on to erase that area.
        const std::vector<uint32_t> erases = rig.Addresses(MEM_ERASE);
        // Looks for an erase that starts exactly at the area's address; erases elsewhere do not
        // count. Without it the test would pass for an update that never touched the area, and the
        // backup would prove little.
        EXPECT_NE(std::find(erases.begin(), erases.end(), address), erases.end());
    }
}

// Drives the three operations through the same failure. The update needs its own rig and reports
// Failed as its outcome, while the other two report through the status text; the message is
// checked once for all after the branches.
TEST(SettingsBackup, ABackupThatCannotBeSavedStopsEveryOperationBeforeItsErase) {
    enum class Op { Write, TotalClear, Update };
    for (const Op op : {Op::Write, Op::TotalClear, Op::Update}) {
        SCOPED_TRACE(static_cast<int>(op));
        BackupBench bench;
        // A file where the backups folder should be.
        test::WriteFileBytes(bench.dir / "blocker", {1});
        // A folder cannot be created below a regular file, so creating this path fails whatever
        // rights the test runs with.
        bench.settings.folder = bench.dir / "blocker" / "backups";
        std::string text;
        if (op == Op::Update) {
            test::UpgradeRig rig("C");
            rig.context.backupSettings = UpdateBackupHook(
                BackupContext{bench.settings, rig.link, rig.prompts, rig.diagnostics});
            rig.prompts.QueueAnswer(true);
            EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Failed);
            EXPECT_EQ(rig.mainWindow.GetText(kStatusLineId), "Failed");
            EXPECT_TRUE(rig.Addresses(MEM_ERASE).empty());
            // Writes are checked as well as erases, since a write without an erase would also
            // alter the flash.
            EXPECT_TRUE(rig.Addresses(MEM_WRITE).empty());
            ASSERT_TRUE(Notified(rig.prompts, kBackupErrorCaption, &text));
        } else {
            TransferFixture f("C");
            ASSERT_TRUE(f.Read());
            const std::vector<uint8_t> before = f.Area();
            // Forgets the traffic of the first read, so the erase count below covers the operation
            // alone.
            f.board.ClearRecords();
            TransferContext context = BackedUpContext(f, bench);
            if (op == Op::Write) {
                // True does not mean that the write succeeded: it is returned here although the
                // backup failed. The outcome has to be taken from the status text.
                EXPECT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
            } else {
                EXPECT_TRUE(TotalClearAndReread(context));
            }
            EXPECT_EQ(f.statusTexts.back(), "Failed");
            EXPECT_EQ(Erases(f.board), 0u);
            EXPECT_EQ(f.Area(), before);
            ASSERT_TRUE(Notified(f.prompts, kBackupErrorCaption, &text));
        }
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the text begins with this prefix.
        EXPECT_EQ(
            text.rfind("No backup of the board's settings could be saved:\nCannot create ", 0), 0u)
            << text;
        // The message has to name the path at fault, so that the user can tell which folder to
        // look at.
        EXPECT_NE(text.find("blocker"), std::string::npos) << text;
        EXPECT_NE(text.find("Nothing on the board was changed."), std::string::npos) << text;
    }
}

// A record that cannot be written (a nearly full disk: the backup's files fit, the record does
// not; here a read-only record of the last operation) stops the operation before its erase, with
// the message of a backup that cannot be saved, and leaves the board and the old record alone.
TEST(SettingsBackup, ARecordThatCannotBeWrittenStopsEveryOperationBeforeItsErase) {
    enum class Op { Write, TotalClear, Update };
    for (const Op op : {Op::Write, Op::TotalClear, Op::Update}) {
        SCOPED_TRACE(static_cast<int>(op));
        BackupBench bench;
        // The update uses a 'C' board and the other two an 'R' board. The folder below is derived
        // from the same preset, so both must be changed together.
        const char* preset = op == Op::Update ? "C" : "R";
        // No board exists yet at this point, so the folder is worked out from the preset's serial.
        // It must be the folder the operation will choose, or the old record would not be in its
        // way.
        const std::filesystem::path folder =
            bench.settings.folder / BackupFolderName(sim::FindBoardPreset(preset)->serial);
        std::filesystem::create_directories(folder);
        // A finished record from the day before the bench's backups, so it differs from a new one
        // in its times, backup name and state.
        const OperationRecord old{kBackupBeforeWrite, "20261215T000000Z", "20261215T000000Z-write",
                                  OperationState::Verified, "20261215T000001Z"};
        ASSERT_TRUE(WriteOperationRecord(folder, old));
        // Has to follow the writing of the old record, because the file refuses writes from here
        // on.
        std::filesystem::permissions(folder / kOperationRecordFile,
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
        std::string text;
        std::string lastBackup;
        if (op == Op::Update) {
            test::UpgradeRig rig(preset);
            rig.context.backupSettings = UpdateBackupHook(
                BackupContext{bench.settings, rig.link, rig.prompts, rig.diagnostics});
            rig.prompts.QueueAnswer(true);
            EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Failed);
            EXPECT_TRUE(rig.Addresses(MEM_ERASE).empty());
            EXPECT_TRUE(rig.Addresses(MEM_WRITE).empty());
            ASSERT_TRUE(Notified(rig.prompts, kBackupErrorCaption, &text));
            lastBackup = rig.link.LastBackup();
        } else {
            TransferFixture f(preset);
            ASSERT_TRUE(f.Read());
            const std::vector<uint8_t> before = f.Area();
            f.board.ClearRecords();
            // Makes the bank differ from the board, so a write that went ahead in spite of the
            // failure would show up in the area.
            f.bank.slots[0][24] = 150;
            TransferContext context = BackedUpContext(f, bench);
            if (op == Op::Write) {
                EXPECT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
            } else {
                EXPECT_TRUE(TotalClearAndReread(context));
            }
            EXPECT_EQ(f.statusTexts.back(), "Failed");
            EXPECT_EQ(Erases(f.board), 0u);
            EXPECT_EQ(f.Area(), before);
            ASSERT_TRUE(Notified(f.prompts, kBackupErrorCaption, &text));
            lastBackup = f.s.link.LastBackup();
        }
        EXPECT_EQ(text.rfind("No backup of the board's settings could be saved:\nCannot write ", 0),
                  0u)
            << text;
        EXPECT_NE(text.find(kOperationRecordFile), std::string::npos) << text;
        EXPECT_NE(text.find("Nothing on the board was changed."), std::string::npos) << text;
        // No failure names a backup as the way back of an operation that never started.
        EXPECT_TRUE(lastBackup.empty());
        // Reading still works on the read-only file, so the old record can be checked in place.
        const std::optional<OperationRecord> record = ReadOperationRecord(folder);
        ASSERT_TRUE(record);
        // Compares the records in their written form, which covers the fields the file carries
        // without listing them one by one.
        EXPECT_EQ(FormatOperationRecord(*record), FormatOperationRecord(old));
    }
}

// Unsigned arithmetic would wrap the number after the largest to 0, and the newest backup would
// then carry the lowest number. The operation has to refuse instead.
TEST(SettingsBackup, SequenceNumbersUsedUpStopTheWriteInsteadOfStartingAgainAtZero) {
    TransferFixture f("R");
    BackupBench bench;
    ASSERT_TRUE(f.Read());
    const std::filesystem::path folder = bench.Folder(f.s.link.Identity());
    std::filesystem::create_directories(folder);
    // Stores the largest 64-bit value, 18446744073709551615, as the last number used, so that
    // there is no next one.
    ASSERT_TRUE(WriteBackupSequence(folder, std::numeric_limits<uint64_t>::max()));
    EXPECT_FALSE(NextBackupSequence(folder, {}));
    const std::vector<uint8_t> before = f.Area();
    f.board.ClearRecords();
    f.bank.slots[0][24] = 150;
    TransferContext context = BackedUpContext(f, bench);
    EXPECT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
    std::string text;
    ASSERT_TRUE(Notified(f.prompts, kBackupErrorCaption, &text));
    EXPECT_NE(text.find("used up their sequence numbers"), std::string::npos) << text;
    EXPECT_EQ(Erases(f.board), 0u);
    EXPECT_EQ(f.Area(), before);
    // The refusal must come before any backup is left behind, and the count below relies on this
    // folder having none.
    EXPECT_TRUE(bench.Backups(f.s.link.Identity()).empty());
    // One below the largest is still given out.
    ASSERT_TRUE(WriteBackupSequence(folder, std::numeric_limits<uint64_t>::max() - 1));
    // The same context is used again after the refusal, which shows that the failed attempt does
    // not block a later one.
    EXPECT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
    EXPECT_EQ(f.statusTexts.back(), "OK");
    // The stored number is the largest minus one, so the next is exactly the largest: the limit
    // itself is usable, and only the step past it is refused. Index 0 is the single backup, as the
    // refused write left none.
    EXPECT_EQ(bench.Backups(f.s.link.Identity()).at(0).info.sequence,
              std::numeric_limits<uint64_t>::max());
}

// How a write or a Total Clear ended is what its record and its backup say: a board that refused
// the switch into its update mode is unchanged (nothing for the next run to recover), a write not
// read back is "not verified" (never counted as verified).
TEST(SettingsBackup, TheRecordAndTheBackupSayHowTheWriteEnded) {
    // The open column is false in all four rows: an operation that was told how it ended is
    // closed, even if it was not verified or changed nothing.
    const struct {
        const char* name;
        WriteMode mode;
        bool verify;
        bool refuseSwitch;
        OperationState state;
        bool open;
    } cases[] = {
        {"verified write", WriteMode::Write, true, false, OperationState::Verified, false},
        {"unverified write", WriteMode::Write, false, false, OperationState::NotVerified, false},
        {"switch refused", WriteMode::Write, true, true, OperationState::Unchanged, false},
        {"clear, switch refused", WriteMode::TotalClear, true, true, OperationState::Unchanged,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransferFixture f("R");
        BackupBench bench;
        ASSERT_TRUE(f.Read());
        const std::vector<uint8_t> before = f.Area();
        f.bank.slots[0][24] = 150;
        // The first open after the backup is the switch into the board's update mode.
        bool saved = false;
        // Raised when the backup is complete. Opens before that point are let through, or the
        // backup itself would fail and the switch would never be reached.
        bench.settings.saved = [&saved](const SavedBackup&) { saved = true; };
        // Refuses one open only: the exchange lowers the flag as it reads it, so later opens
        // succeed. In rows without a refusal the left side is false and the flag is not touched.
        f.board.GetFaults().refuseOpen = [&saved, &c](uint32_t) {
            return c.refuseSwitch && std::exchange(saved, false);
        };
        TransferContext context = BackedUpContext(f, bench);
        context.verifyWrites = c.verify;
        // Without this hook nobody would close the record and it would stay at Started, as in the
        // first test.
        context.operationEnded =
            TransferEndHook(BackupContext{bench.settings, f.s.link, f.prompts, f.s.diagnostics});
        EXPECT_TRUE(WriteSettingsToBoard(context, c.mode));
        // A refused switch must leave no trace on the flash, which is what justifies recording the
        // operation as Unchanged.
        if (c.refuseSwitch) {
            EXPECT_EQ(f.Area(), before);
            EXPECT_EQ(Erases(f.board), 0u);
        } else {
            EXPECT_EQ(f.statusTexts.back(), "OK");
        }
        const std::vector<BackupEntry> backups = bench.Backups(f.s.link.Identity());
        ASSERT_EQ(backups.size(), 1u);
        const std::optional<OperationRecord> record = ReadOperationRecord(backups[0].folder);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->state, c.state);
        EXPECT_EQ(IsOpen(*record), c.open);
        EXPECT_FALSE(record->finished.empty());
        // Two flags describe three endings: verified sets the first, not verified sets the second,
        // and an unchanged board sets neither.
        EXPECT_EQ(backups[0].info.verified, c.state == OperationState::Verified);
        EXPECT_EQ(backups[0].info.notVerified, c.state == OperationState::NotVerified);
        // What the files say, as a newer program reads them back.
        const std::string info = test::ReadFileText(backups[0].File(kBackupInfoExtension));
        EXPECT_EQ(info.find("outcome=not-verified") != std::string::npos,
                  c.state == OperationState::NotVerified)
            << info;
    }
}

TEST(SettingsBackup, AnAreaThatCannotBeReadStopsTheTotalClear) {
    TransferFixture f("R");
    BackupBench bench;
    ASSERT_TRUE(f.Read());
    const std::vector<uint8_t> before = f.Area();
    f.board.ClearRecords();
    // Set only after the fixture's own read, which has to succeed. The count is large so that
    // repeated attempts at reading fail too.
    f.board.GetFaults().failedStringReads = 100;
    f.board.GetFaults().failedStringIndex = kMemReadString;
    TransferContext context = BackedUpContext(f, bench);
    EXPECT_TRUE(TotalClearAndReread(context));
    std::string text;
    ASSERT_TRUE(Notified(f.prompts, kBackupErrorCaption, &text));
    EXPECT_EQ(text, kAreaUnreadableText);
    // An unreadable area gives the I/O status, unlike a backup that cannot be saved, which gives
    // Failed.
    EXPECT_EQ(f.statusTexts.back(), "USB I/O Error");
    EXPECT_EQ(Erases(f.board), 0u);
    EXPECT_EQ(f.Area(), before);
    EXPECT_TRUE(bench.Backups(f.s.link.Identity()).empty());
}

TEST(SettingsBackup, NoStateFolderMeansNoChange) {
    TransferFixture f("U");
    BackupBench bench;
    // An empty path means that there is no place for backups. The write is then refused, not
    // carried out without one.
    bench.settings.folder.clear();
    ASSERT_TRUE(f.Read());
    f.board.ClearRecords();
    TransferContext context = BackedUpContext(f, bench);
    EXPECT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
    std::string text;
    ASSERT_TRUE(Notified(f.prompts, kBackupErrorCaption, &text));
    EXPECT_NE(text.find(kNoBackupsFolderText), std::string::npos);
    EXPECT_EQ(Erases(f.board), 0u);
}

TEST(SettingsBackup, RestoreBringsAClearedBoardBackByteForByte) {
    for (const char* preset : {"R", "I"}) {
        SCOPED_TRACE(preset);
        TransferFixture f(preset);
        BackupBench bench;
        ASSERT_TRUE(f.Read());
        // Gives the board contents that a Total Clear does not produce, so the restored bytes
        // cannot match by chance.
        f.bank.slots[0][24] = 140;
        PlainWrite(f);
        const std::vector<uint8_t> before = f.Area();
        TransferContext context = BackedUpContext(f, bench);
        ASSERT_TRUE(TotalClearAndReread(context));
        ASSERT_NE(f.Area(), before);

        const std::vector<BackupEntry> backups = bench.Backups(f.s.link.Identity());
        ASSERT_EQ(backups.size(), 1u);
        // An empty result means that the backup may be written to this board.
        EXPECT_FALSE(RestoreRefusal(backups[0], f.s.link.Identity(), false));
        std::string error;
        const auto area = LoadBackupArea(backups[0], &error);
        ASSERT_TRUE(area) << error;
        // The loaded bytes go to the board as an area and not by way of the bank, which is why the
        // result can be compared byte for byte.
        EXPECT_EQ(WriteSettingsArea(context, *area), StatusCode::Ok);
        EXPECT_EQ(f.statusTexts.back(), "OK");
        EXPECT_EQ(f.Area(), before);
    }
}

// The refusal depends only on the entry's fields and the board's identity, so the backup is filled
// in by hand and no files are needed.
TEST(SettingsBackup, AnotherBoardsBackupIsRefusedUnlessForced) {
    BackupEntry backup;
    backup.folder = "backups/CZV000001002A01";
    backup.stem = "20261216T000000Z-write";
    backup.info.boardType = 'C';
    backup.info.serial = "CZV000001002A01";
    backup.info.address = 0x8003F000;
    backup.info.size = 2048;
    // Force overrides a different type or serial as long as the area is the same: 'R' accepts the
    // 'C' backup with it. 'U' keeps its settings in another area, so force does not help there.
    const struct {
        const char* preset;
        bool force;
        bool refused;
    } cases[] = {
        {"C", false, false}, {"R", false, true}, {"R", true, false},
        {"U", false, true},  {"U", true, true},  // another area: never
    };
    for (const auto& c : cases) {
        TransferFixture f(c.preset);
        // The identity is filled in by detection, so this has to come before the refusal is asked
        // for.
        ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
        const std::optional<std::string> refusal =
            RestoreRefusal(backup, f.s.link.Identity(), c.force);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.preset << " " << c.force;
    }
    // Only the serial differs now, while the type still matches, so this shows that an equal type
    // alone is not enough.
    backup.info.serial = "CZV000001002A02";
    TransferFixture f("C");
    ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
    const std::optional<std::string> refusal = RestoreRefusal(backup, f.s.link.Identity(), false);
    ASSERT_TRUE(refusal);
    // The folder still ends in A01 while the serial now ends in A02, so the text shows that the
    // backup's name comes from its folder and stem and the serial from its info.
    EXPECT_EQ(*refusal,
              "The backup CZV000001002A01/20261216T000000Z-write is of another board (type 'C', "
              "serial CZV000001002A02); this board is of type 'C', serial CZV000001002A01. "
              "--force writes it all the same");
}

// Writes the same settings to two equal boards, one of which loses a piece. The good board then
// serves as the reference for finding where the bad one differs, without the test having to know
// how a write is split.
TEST(VerifiedWrite, ADroppedPieceFailsTheWriteAtItsOffset) {
    TransferFixture good("R");
    TransferFixture bad("R");
    for (TransferFixture* f : {&good, &bad}) {
        ASSERT_TRUE(f->Read());
        f->bank.slots[0][24] = 140;
        f->bank.boardBlock.fill(0x42);
    }
    bad.board.GetFaults().droppedWriteReport = 3;
    BackupBench bench;
    TransferContext goodContext = BackedUpContext(good, bench);
    TransferContext badContext = BackedUpContext(bad, bench);
    ASSERT_TRUE(WriteSettingsToBoard(goodContext, WriteMode::Write));
    ASSERT_TRUE(WriteSettingsToBoard(badContext, WriteMode::Write));
    EXPECT_EQ(good.statusTexts.back(), "OK");
    EXPECT_EQ(bad.statusTexts.back(), "Failed");

    const std::vector<uint8_t> written = good.Area();
    const std::vector<uint8_t> stored = bad.Area();
    const auto differ = std::mismatch(written.begin(), written.end(), stored.begin());
    // Has to hold before the offset is taken: with equal areas the iterator would be at the end
    // and the offset would be the area's size.
    ASSERT_NE(differ.first, written.end());
    const auto offset = static_cast<unsigned>(differ.first - written.begin());
    // An offset past the start makes sure that a message which always named the first byte could
    // not pass.
    EXPECT_GT(offset, 0u);
    char expected[256];
    // The message gives both the offset and the flash address. An offset of 62, for example, would
    // be shown with the address 0x8003F000 + 62 = 0x8003F03E.
    std::snprintf(expected, sizeof expected, kVerifyMismatchFormat, offset, 0x8003F000u + offset);
    std::string text;
    ASSERT_TRUE(Notified(bad.prompts, kVerifyErrorCaption, &text));
    // What the board holds now and the way back follow.
    EXPECT_EQ(text.rfind(std::string(expected) + "\n\n" + kHoldsWhatWasReadBackText, 0), 0u)
        << text;
    EXPECT_NE(text.find("To write them back: Tools > Restore Backup..."), std::string::npos)
        << text;
}

// Runs the same fault with the check off and then on. The first write ends with OK although a
// piece was lost, so the status can be relied on only with the check.
TEST(VerifiedWrite, WithoutTheCheckTheDroppedPieceGoesUnnoticed) {
    TransferFixture f("U");
    ASSERT_TRUE(f.Read());
    f.bank.slots[0][24] = 140;
    const std::vector<uint8_t> before = f.Area();
    f.board.GetFaults().droppedWriteReport = 1;
    TransferContext context = f.Context();
    ASSERT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
    EXPECT_EQ(f.statusTexts.back(), "OK");
    context.verifyWrites = true;
    // Armed again for the second write, which also gets a new value to store.
    f.board.GetFaults().droppedWriteReport = 1;
    f.bank.slots[0][24] = 150;
    ASSERT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
    EXPECT_EQ(f.statusTexts.back(), "Failed");
}

TEST(VerifiedWrite, ABoardThatDoesNotComeBackFailsTheWrite) {
    // Works on a copy of the preset and keeps the board off the bus for 3,600,000 ms, an hour,
    // after its restart, so the read-back finds no board.
    sim::BoardPreset gone = *sim::FindBoardPreset("C");
    gone.restartOffBusMs = 3'600'000;
    TransferFixture f(gone);
    ASSERT_TRUE(f.Read());
    f.bank.slots[0][24] = 140;
    BackupBench bench;
    TransferContext context = BackedUpContext(f, bench);
    ASSERT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
    EXPECT_EQ(f.statusTexts.back(), "Failed");
    std::string text;
    ASSERT_TRUE(Notified(f.prompts, kVerifyErrorCaption, &text));
    // A board that cannot be read gets its own text, distinct from the one for a mismatch, since
    // nothing is known of what it holds.
    EXPECT_EQ(text.rfind(kVerifyUnreadableText, 0), 0u) << text;
}

TEST(BackupPruning, KeepsTheNewestFiftyOfABoardOnceTheOperationHasEnded) {
    TransferFixture f("U");
    BackupBench bench;
    ASSERT_TRUE(f.Read());
    BackupContext context{bench.settings, f.s.link, f.prompts, f.s.diagnostics};
    const BoardIdentity& board = f.s.link.Identity();
    const std::vector<uint8_t> area = f.Area();
    // Two more than the limit of fifty. The marker makes the contents differ from one backup to
    // the next, and the stems checked below show the clock moving on one second each time.
    for (int i = 0; i < 52; ++i) {
        ASSERT_TRUE(SaveAreaBackup(context, kBackupBeforeWrite,
                                   test::Marked(area, static_cast<uint8_t>(i))));
    }
    // The operation that runs after its backup still has all of them.
    EXPECT_EQ(bench.Backups(board).size(), 52u);
    // Pruning happens here and not while saving, so an operation under way cannot lose a backup to
    // it.
    EndBoardOperation(bench.settings, board, f.s.link.LastBackup(), OperationState::Verified);
    std::vector<BackupEntry> backups = bench.Backups(board);
    ASSERT_EQ(backups.size(), kBackupsKeptPerBoard);
    // Of the backups numbered 0 to 51 the two oldest go, so the list runs from second 02 to second
    // 51.
    EXPECT_EQ(backups.front().stem, "20261216T000002Z-write");
    EXPECT_EQ(backups.back().stem, "20261216T000051Z-write");
    // Every backup's three files, the last sequence number, the operation record and the lock file
    // of the operations that change the board.
    EXPECT_EQ(test::ListTree(backups.front().folder).size(), 3 * kBackupsKeptPerBoard + 3);

    // Backups within one second are told apart and kept in the order they were made.
    bench.settings.now = [] { return std::chrono::sys_days{std::chrono::year{2027} / 1 / 1}; };
    // Eleven backups in the same second take the suffix to two digits, where unpadded numbers
    // would sort .10 before .2. Ending the operation each time prunes as it goes.
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(SaveAreaBackup(context, kBackupBeforeRestore,
                                   test::Marked(area, static_cast<uint8_t>(100 + i))));
        EndBoardOperation(bench.settings, board, f.s.link.LastBackup(), OperationState::Verified);
    }
    backups = bench.Backups(board);
    ASSERT_EQ(backups.size(), kBackupsKeptPerBoard);
    // Fifty places less eleven new backups leave 39 old ones at indexes 0 to 38. The new ones
    // follow from 39: the first has no suffix, the second gets .02 and the last .11.
    EXPECT_EQ(backups[38].stem, "20261216T000051Z-write");
    EXPECT_EQ(backups[39].stem, "20270101T000000Z-restore");
    EXPECT_EQ(backups[40].stem, "20270101T000000Z.02-restore");
    EXPECT_EQ(backups.back().stem, "20270101T000000Z.11-restore");
}

}  // namespace
}  // namespace zelvo
