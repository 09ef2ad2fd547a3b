/*
 * Runs RestoreBackup against simulated boards and checks what reaches the flash, what the user is
 * told, and what stays on disk. A typical test detects the board, because the area and the backup
 * folder both follow from the link's identity, then saves a backup with SaveBackup, changes the
 * board or injects a fault, restores, and compares. Saving leaves an open operation record in the
 * backup's folder, so a restore straight afterwards counts as one over an unfinished write;
 * FinishOperation removes that record where a test needs a board at rest. The last test turns to
 * listing, finding and loading backups whose files were spoiled.
 */
#include "backup/restore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "backup/backup_bench.h"
#include "backup/operation_record.h"
#include "firmware/board_family.h"
#include "firmware/board_routines.h"
#include "firmware/firmware_update_command.h"
#include "firmware/settings_block.h"
#include "firmware/upgrade_test_support.h"
#include "firmware/upload_engine.h"
#include "platform/byte_order.h"
#include "platform/file_names.h"
#include "settings/recording_controls.h"
#include "ui/binding_clear.h"

namespace zelvo {
namespace {

using test::BackupBench;
using test::Marked;
using test::TransferFixture;

// Saves `bytes` as a backup of the board's area `where`, its info saying it was taken under
// `firmware` ("" for the board's own).
BackupEntry SaveBackup(BackupBench& bench, DeviceLink& link, Prompts& prompts,
                       const Diagnostics& diagnostics, const BackupArea& where,
                       const std::vector<uint8_t>& bytes, const std::string& firmware = "") {
    // The context refers to the bench's own settings, so the backup lands in the folder that
    // bench.Backups and the restore read later.
    BackupContext context{bench.settings, link, prompts, diagnostics};
    EXPECT_TRUE(SaveAreaBackup(context, kBackupBeforeWrite, where, bytes));
    // The list runs from oldest to newest, so the entry just saved is the last one.
    BackupEntry entry = bench.Backups(link.Identity()).back();
    // The firmware text is changed both in the returned entry and in the info file, so a restore
    // sees the same value whether it uses the entry or reads the file again. The area file is not
    // touched.
    if (!firmware.empty()) {
        entry.info.firmware = firmware;
        const std::string text = FormatBackupInfo(entry.info);
        test::WriteFileBytes(entry.File(kBackupInfoExtension),
                             std::vector<uint8_t>(text.begin(), text.end()));
    }
    return entry;
}

// The operation the backup was taken before did not stop half way: the board holds what the
// restore finds on it, firmware blocks and all.
void FinishOperation(const BackupEntry& backup) {
    // The record belongs to the folder and not to one backup, so one call closes the operation for
    // the other backups in that folder too.
    std::filesystem::remove(backup.folder / kOperationRecordFile);
}

// A backup that is not there: the command line points at its list command, the window at its
// menu item, whose list shows the same backups.
TEST(Restore, AMissingBackupPointsAtTheListOfTheFaceThatAsked) {
    const BackupBench bench;
    const std::string where = Utf8FromPath(bench.settings.folder);
    struct Case {
        Face face;
        std::string lists;
    };
    // The bench holds no backups, so the lookup fails for both faces, and the hint in brackets is
    // the part of the message that differs between them.
    for (const Case& c : {Case{Face::CommandLine, "zelvo-cli backups"},
                          Case{Face::Window, "Tools > Restore Backup..."}}) {
        std::string error;
        EXPECT_FALSE(FindBackup(bench.settings.folder, "U-20261216-000000-write", &error, c.face));
        EXPECT_EQ(error, "No backup \"U-20261216-000000-write\" in " + where + " (" + c.lists +
                             " lists them)");
    }
}

// An area whose first word is FF FF could be taken for an erased one and its contents skipped. The
// restore must write the 2 KB area exactly as saved, including the bytes 64 to 127 that sit behind
// that word.
TEST(Restore, ABackupThatStartsErasedIsWrittenAsItIs) {
    TransferFixture f("R");
    ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
    BackupBench bench;
    const BackupArea where = *BackupAreaOf(f.s.link.Identity());
    // The first word reads as an erased area, but the bytes behind it are settings.
    std::vector<uint8_t> crafted = f.Area();
    crafted[0] = 0xFF;
    crafted[1] = 0xFF;
    // Each byte gets its own index as value, 64 to 127, so a shifted or missing piece shows up in
    // the comparison.
    for (size_t i = 64; i < 128; ++i) {
        crafted[i] = static_cast<uint8_t>(i);
    }
    const BackupEntry backup =
        SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where, crafted);

    TransferContext context = f.Context();
    const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
    EXPECT_EQ(result.outcome, RestoreOutcome::Restored) << result.message;
    EXPECT_EQ(f.Area(), crafted);
    EXPECT_EQ(f.statusTexts.back(), "OK");
}

// An 'R' board whose firmware was just updated, so its loader checks the application against
// the tag-2 block, with a tag-12 block beside it.
struct UpdatedBoard {
    UpdatedBoard() {
        // The answer has to be queued before the command runs, since the update asks for
        // confirmation. The board then restarts, which is why the constructor waits for it before
        // reading flash.
        rig.prompts.QueueAnswer(true);
        EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Succeeded);
        EXPECT_TRUE(rig.link.USBWaitForDevice(kBoardBackAttempts));
        const std::vector<uint8_t> area = Area();
        // The search gives the offset of the block's data within the area, and the two bytes there
        // are the checksum in little-endian order. EXPECT does not stop a constructor, so
        // value_or(0) keeps the read defined if the block was not found.
        const std::optional<size_t> sum =
            FindSettingsBlock(area, ProfileImage::kTagAppChecksum).data;
        EXPECT_TRUE(sum);
        appChecksum = GetLe16(area, sum.value_or(0));
        // Tag 1, tag 2 and tag 12, then settings bytes the restore must bring back.
        chain = test::Chain({{1, 1}, {2, appChecksum}, {12, 0x4321}});
        // The chain is put straight into the simulated flash, without any report to the board. Its
        // tag-2 value is the one the update wrote, so the loader must still accept the
        // application, which the next line confirms before a test relies on it.
        EXPECT_TRUE(rig.board.GetMemory().PokeFlash(kSettingsAreaAddressR, chain));
        EXPECT_TRUE(rig.board.GetBootloader().ApplicationChecks(rig.board.GetMemory()));
        // Forgets the traffic of the update, so that reports counted later come from the restore
        // alone.
        rig.board.ClearRecords();
    }
    std::vector<uint8_t> Area() const {
        return rig.Flash(kSettingsAreaAddressR, kSettingsAreaBytes);
    }
    TransferContext Context() {
        // The callback at the end does nothing, as these tests have no form whose state needs
        // switching during a transfer.
        return TransferContext{rig.link,     rig.mainWindow,  bank,
                               controls,     rig.prompts,     rig.events,
                               rig.embedded, rig.diagnostics, [](Form&, bool) {}};
    }

    test::UpgradeRig rig{"R"};
    ProfileBank bank;
    test::RecordingControls controls;
    uint16_t appChecksum = 0;
    std::vector<uint8_t> chain;
};

// The checksum blocks describe the firmware on the board, not the user's settings. A backup taken
// under other firmware must therefore give back its settings while the board keeps its own blocks;
// one taken under the same firmware goes back byte for byte, blocks included.
TEST(Restore, FirmwareChecksumsStayTheBoardsUnlessTheBackupIsOfTheSameFirmware) {
    for (const bool otherFirmware : {true, false}) {
        SCOPED_TRACE(otherFirmware ? "other firmware" : "same firmware");
        UpdatedBoard board;
        BackupBench bench;
        std::vector<uint8_t> backupBytes = board.Area();
        // The same three tags as the board's chain, but with other values: 0x1111 in tag 2 and
        // 0x2222 in tag 12. Whichever values are in flash afterwards show whose blocks were
        // written.
        const std::vector<uint8_t> stale = test::Chain({{1, 1}, {2, 0x1111}, {12, 0x2222}});
        std::copy(stale.begin(), stale.end(), backupBytes.begin());
        // Settings bytes behind the chain, at 64 to 95. They must arrive in both cases, which
        // proves that keeping the board's blocks does not hold back the rest of the area.
        std::fill(backupBytes.begin() + 64, backupBytes.begin() + 96, 0x5A);
        const BackupEntry backup = SaveBackup(
            bench, board.rig.link, board.rig.prompts, board.rig.diagnostics,
            *BackupAreaOf(board.rig.link.Identity()), backupBytes, otherFirmware ? "0.0.1" : "");
        // With the record still open the board's blocks could be the leftovers of a cut write.
        // Removing it makes the blocks on the board count as the ones to keep.
        FinishOperation(backup);
        board.rig.prompts.QueueAnswer(true);

        TransferContext context = board.Context();
        const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
        ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.message;
        // The expectation starts as the whole backup. For other firmware the board's chain is laid
        // over its beginning, so tag 2 becomes appChecksum again and tag 12 becomes 0x4321.
        std::vector<uint8_t> expected = backupBytes;
        if (otherFirmware) {
            std::copy(board.chain.begin(), board.chain.end(), expected.begin());
        }
        EXPECT_EQ(board.Area(), expected);
        // Only the board's own checksum lets its loader start the application it runs.
        board.rig.board.GetBootloader().FlashChanged(kApplicationAddressR, 1);
        // The loader's verdict is taken after a restart. With the board's own checksum back in
        // place the application runs; with 0x1111 from the same-firmware backup the loader does
        // not start it, so the expected value equals otherFirmware.
        ASSERT_TRUE(RestartBoard(board.rig.link));
        ASSERT_TRUE(board.rig.link.USBWaitForDevice(kBoardBackAttempts));
        EXPECT_EQ(board.rig.board.GetBootloader().ApplicationRuns(), otherFirmware);
    }
}

// The backup is 0xFF throughout, so it has no chain at all, and its info names other firmware.
// There is no tag-2 block in it to carry the board's checksum, and writing it would leave the
// loader without the value it checks, so the restore must stop before the erase.
TEST(Restore, ABackupWithoutTheLoadersBlockUnderOtherFirmwareIsNotWritten) {
    UpdatedBoard board;
    BackupBench bench;
    const BackupEntry backup =
        SaveBackup(bench, board.rig.link, board.rig.prompts, board.rig.diagnostics,
                   *BackupAreaOf(board.rig.link.Identity()),
                   std::vector<uint8_t>(kSettingsAreaBytes, 0xFF), "0.0.1");
    FinishOperation(backup);
    board.rig.prompts.QueueAnswer(true);
    TransferContext context = board.Context();
    const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
    // The outcome is Failed and not Refused: the user was asked and the restore's own backup was
    // already saved when the missing block stopped it.
    EXPECT_EQ(result.outcome, RestoreOutcome::Failed);
    EXPECT_NE(result.message.find("lacks the tag-2 checksum block"), std::string::npos)
        << result.message;
    EXPECT_NE(result.message.find("Nothing on the board was changed."), std::string::npos);
    // The restore's own backup is the way back it names.
    EXPECT_NE(result.message.find("saved in the backup " + board.rig.link.LastBackup()),
              std::string::npos)
        << result.message;
    // An empty list of erase reports backs up the message that nothing was changed. It can be
    // trusted as evidence because UpdatedBoard cleared the records after its own update.
    EXPECT_TRUE(board.rig.board.MemoryReports(MEM_ERASE | 1).empty());
    EXPECT_EQ(board.rig.mainWindow.GetText(kStatusLineId), "Failed");
}

// Covers the other two kinds of area, the checksum areas of two board types and the binding page,
// with the same round trip: save, change the board, restore, compare the whole area.
TEST(Restore, ChecksumAreasAndTheBindingPageGoBackAsTheyWere) {
    struct Case {
        const char* preset;
        BackupAreaKind kind;
        uint32_t address;
    };
    for (const Case& c : {Case{"A", BackupAreaKind::Checksums, kSettingsAreaAddressA},
                          Case{"V", BackupAreaKind::Checksums, kSettingsAreaAddressL},
                          Case{"U", BackupAreaKind::Binding, kBindingPageAddress}}) {
        SCOPED_TRACE(c.preset);
        TransferFixture f(c.preset);
        ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
        BackupBench bench;
        // The binding page has its own lookup. Both lookups return an optional that is
        // dereferenced here, so each preset has to be paired with a kind of area its board really
        // has.
        const BackupArea where = c.kind == BackupAreaKind::Binding
                                     ? *BindingAreaOf(f.s.link.Identity())
                                     : *BackupAreaOf(f.s.link.Identity());
        // Kind and address are checked before flash is touched, so a wrong lookup ends the test
        // here and does not pass by restoring some other area consistently.
        ASSERT_EQ(where.kind, c.kind);
        ASSERT_EQ(where.address, c.address);
        std::vector<uint8_t> before = f.board.GetMemory().ReadFlash(where.address, where.size);
        // Puts a known pattern of forty 0x33 bytes at 100 to 139 on the board before the backup is
        // taken. The same forty bytes are zeroed afterwards, so the restore has a real difference
        // to undo.
        std::fill(before.begin() + 100, before.begin() + 140, 0x33);
        ASSERT_TRUE(f.board.GetMemory().PokeFlash(where.address, before));
        const BackupEntry backup =
            SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where, before);
        // The board's area changes afterwards.
        ASSERT_TRUE(
            f.board.GetMemory().PokeFlash(where.address + 100, std::vector<uint8_t>(40, 0x00)));

        TransferContext context = f.Context();
        const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
        EXPECT_EQ(result.outcome, RestoreOutcome::Restored) << result.message;
        // Compares the full area and not just the forty changed bytes, so damage to neighbouring
        // bytes by the erase and rewrite would be noticed.
        EXPECT_EQ(f.board.GetMemory().ReadFlash(where.address, where.size), before);
        EXPECT_EQ(f.statusTexts.back(), "OK");
        // The restore saved what the board held before it, and left the board running.
        EXPECT_EQ(bench.Backups(f.s.link.Identity()).back().info.operation, kBackupBeforeRestore);
        // A board left in update mode would not go back to its normal work, so a successful
        // restore has to end by taking it out again.
        EXPECT_FALSE(f.board.UpdateMode());
    }
}

// A board that refuses the switch into its update mode holds what it held: the restore's record
// says so and leaves nothing to recover; the record of an unfinished operation before it stays
// open, as the board does.
TEST(Restore, ARestoreTheBoardRefusedBeforeAnyChangeLeavesNothingToRecover) {
    // The same refusal is met from two starting points: an open record left by an earlier write,
    // and no record at all. The flash must be the same before and after in both, while the record
    // must end differently.
    for (const bool unfinished : {false, true}) {
        SCOPED_TRACE(unfinished ? "after a cut" : "after a finished operation");
        TransferFixture f("U");
        ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
        BackupBench bench;
        const BackupArea where = *BindingAreaOf(f.s.link.Identity());
        std::vector<uint8_t> page = f.board.GetMemory().ReadFlash(where.address, where.size);
        // The pattern goes into the backup's bytes and not onto the board, so the restore would
        // change the page if it got through.
        std::fill(page.begin(), page.begin() + 64, 0x5A);
        const BackupEntry backup =
            SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where, page);
        if (!unfinished) {
            FinishOperation(backup);
        }
        const std::vector<uint8_t> held = f.board.GetMemory().ReadFlash(where.address, where.size);
        // Once the restore's own backup is saved the board cannot be opened again: the switch
        // into its update mode, which opens it anew, fails.
        bool saved = false;
        // Set after SaveBackup, so that the first backup does not trip it. The flag turns true
        // when the restore saves its own backup, and from then on refuseOpen rejects each attempt
        // to open the board. Both callbacks hold the flag by reference, so it must live as long as
        // they can be called.
        bench.settings.saved = [&saved](const SavedBackup&) { saved = true; };
        f.board.GetFaults().refuseOpen = [&saved](uint32_t) { return saved; };

        TransferContext context = f.Context();
        const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
        ASSERT_EQ(result.outcome, RestoreOutcome::Failed) << result.message;
        EXPECT_NE(result.message.find("did not take the switch into its update mode"),
                  std::string::npos)
            << result.message;
        EXPECT_EQ(f.board.GetMemory().ReadFlash(where.address, where.size), held);
        // The folder has one record for the board, so reading it through the first backup's folder
        // also finds a record that the restore wrote.
        const std::optional<OperationRecord> record = ReadOperationRecord(backup.folder);
        ASSERT_TRUE(record);
        // After a cut the record still names the backup taken before the cut write and stays open,
        // because the board is as doubtful as it was. After a finished operation the record is the
        // restore's own, and Unchanged closes it.
        if (unfinished) {
            EXPECT_EQ(record->backup, backup.stem);
            EXPECT_EQ(record->state, OperationState::Failed);
            EXPECT_TRUE(IsOpen(*record));
        } else {
            EXPECT_EQ(record->operation, kBackupBeforeRestore);
            EXPECT_EQ(record->state, OperationState::Unchanged);
            EXPECT_FALSE(IsOpen(*record));
        }
    }
}

// A write lost on its way must not pass for a success. By then the area has been erased, so the
// message has to warn about its state and name the backup that holds what was there before.
TEST(Restore, ADroppedPieceFailsTheRestoreAndNamesTheWayBack) {
    TransferFixture f("V");
    ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
    BackupBench bench;
    const BackupArea where = *BackupAreaOf(f.s.link.Identity());
    std::vector<uint8_t> bytes = f.board.GetMemory().ReadFlash(where.address, where.size);
    // Keeps the first 16 bytes as read and fills the rest with i * 7 + 3, cut to eight bits: index
    // 16 gives 115, index 37 gives 262 and so 6. Neighbouring bytes differ, so a lost piece cannot
    // look like the data around it.
    for (size_t i = 16; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    const BackupEntry backup =
        SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where, bytes);
    f.board.GetFaults().droppedWriteReport = 5;

    TransferContext context = f.Context();
    const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
    EXPECT_EQ(result.outcome, RestoreOutcome::Failed);
    EXPECT_NE(result.message.find("may be erased or half written"), std::string::npos)
        << result.message;
    EXPECT_NE(result.message.find("saved in the backup " + f.s.link.LastBackup()),
              std::string::npos)
        << result.message;
    // The restore's own backup is on disk even though the restore failed; without it the message
    // would name a way back that does not exist.
    EXPECT_EQ(bench.Backups(f.s.link.Identity()).back().info.operation, kBackupBeforeRestore);
    EXPECT_EQ(f.statusTexts.back(), "Failed");
}

// The info of a backup may describe an area that the attached board lacks. Such a restore is
// Refused before the user is asked and before one report goes out.
TEST(Restore, AnAreaTheBoardDoesNotHaveIsRefusedBeforeAnythingIsSent) {
    TransferFixture f("U");
    ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
    BackupBench bench;
    // Saving takes the area as it is given, so this makes a well-formed backup whose kind, address
    // and size do not match the board.
    BackupArea elsewhere{BackupAreaKind::Settings, 0x7E00, 512};
    const BackupEntry backup = SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, elsewhere,
                                          std::vector<uint8_t>(512, 0));
    // Saving the backup may have left traces, so reports and prompts are cleared here. The two
    // checks for emptiness at the end then speak for the restore alone.
    f.board.ClearRecords();
    f.prompts.ClearHistory();
    TransferContext context = f.Context();
    const RestoreResult result = RestoreBackup(context, &bench.settings, backup, false);
    EXPECT_EQ(result.outcome, RestoreOutcome::Refused);
    EXPECT_NE(result.message.find("which is not the settings area of this board (type 'U')"),
              std::string::npos)
        << result.message;
    EXPECT_TRUE(f.board.Reports().empty());
    EXPECT_TRUE(f.prompts.History().empty());
}

// Saving a backup in a full folder pushes out the oldest one, and a restore saves a backup of its
// own first. When the backup being restored is itself the oldest, it must be spared or a failed
// restore could not be repeated.
TEST(Restore, AFailedRestoreOfTheOldestOfFiftyBackupsKeepsIt) {
    TransferFixture f("R");
    ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
    BackupBench bench;
    const BackupArea where = *BackupAreaOf(f.s.link.Identity());
    std::vector<BackupEntry> made;
    // Fills the folder exactly to its limit, each backup marked with its own number, so the next
    // save has to make room.
    for (int i = 0; i < static_cast<int>(kBackupsKeptPerBoard); ++i) {
        made.push_back(SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where,
                                  Marked(f.Area(), static_cast<uint8_t>(i))));
    }
    // A reference into the vector, valid because nothing is added to it after this point.
    const BackupEntry& oldest = made.front();
    FinishOperation(made.back());
    f.board.GetFaults().droppedWriteReport = 3;

    TransferContext context = f.Context();
    RestoreResult result = RestoreBackup(context, &bench.settings, oldest, false);
    ASSERT_EQ(result.outcome, RestoreOutcome::Failed) << result.message;
    // The restore's own backup joined them, and the second oldest made room for it.
    std::vector<BackupEntry> backups = bench.Backups(f.s.link.Identity());
    ASSERT_EQ(backups.size(), kBackupsKeptPerBoard);
    EXPECT_EQ(backups.front().Name(), oldest.Name());
    EXPECT_TRUE(backups.front().Good());
    // With made[0] spared, made[1] was dropped, so the second entry in the list is now made[2] and
    // the total is still the limit.
    EXPECT_EQ(backups[1].Name(), made[2].Name());
    EXPECT_EQ(backups.back().Name(), f.s.link.LastBackup());
    EXPECT_EQ(backups.back().info.operation, kBackupBeforeRestore);
    const std::optional<OperationRecord> record = ReadOperationRecord(oldest.folder);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, OperationState::Failed);
    // No earlier record was open, so the failed restore wrote its own, which names the backup it
    // took just before writing.
    EXPECT_EQ(record->backup, backups.back().stem);

    // So it can be tried again.
    f.board.GetFaults().droppedWriteReport = 0;
    // The second try uses the entry as listed again from disk, which shows that the files and not
    // just the object in memory survived the failure.
    result = RestoreBackup(context, &bench.settings, backups.front(), false);
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.message;
    EXPECT_EQ(f.Area(), test::ReadFileBytes(oldest.File(kBackupAreaExtension)));
    EXPECT_EQ(bench.Backups(f.s.link.Identity()).front().Name(), oldest.Name());
}

// The record must tell a later start whether the board needs recovery and from which backup. The
// table crosses an open or finished earlier write with a plain or recovery restore and with a
// dropped write.
TEST(Restore, TheRecordSaysHowTheRestoreEnded) {
    const struct {
        const char* name;
        // When true, the record left by SaveBackup stays in place; when false, FinishOperation
        // removes it before the restore.
        bool unfinished;  // the write before the restore never ended
        bool recovery;
        bool fault;
        const char* operation;  // of the record afterwards
        // True when the record must name the backup that was restored, false when it must name the
        // one the restore took itself.
        bool recordNamesRestored;
        OperationState state;
    } cases[] = {
        {"restore", false, false, false, kBackupBeforeRestore, false, OperationState::Verified},
        {"failed restore", false, false, true, kBackupBeforeRestore, false, OperationState::Failed},
        // A restore over an unfinished write keeps that write's record and its way back: the
        // restore's own backup may be of an area the cut left half written.
        {"restore after a cut", true, false, false, kBackupBeforeWrite, true,
         OperationState::Recovered},
        {"failed restore after a cut", true, false, true, kBackupBeforeWrite, true,
         OperationState::Failed},
        {"recovery", true, true, false, kBackupBeforeWrite, true, OperationState::Recovered},
        {"failed recovery", true, true, true, kBackupBeforeWrite, true, OperationState::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransferFixture f("R");
        ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
        BackupBench bench;
        const BackupArea where = *BackupAreaOf(f.s.link.Identity());
        // A write whose record is open, naming the backup taken before it, unless it finished.
        const BackupEntry before =
            SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where, Marked(f.Area(), 1));
        if (!c.unfinished) {
            FinishOperation(before);
        }
        // The board now holds mark 2 and the backup mark 1, so the restore has something to write
        // and its own backup differs from the first.
        f.PokeArea(Marked(f.Area(), 2));
        // A value of 0 means no write is dropped.
        f.board.GetFaults().droppedWriteReport = c.fault ? 3 : 0;

        TransferContext context = f.Context();
        const RestoreResult result =
            RestoreBackup(context, &bench.settings, before, false, c.recovery);
        EXPECT_EQ(result.outcome, c.fault ? RestoreOutcome::Failed : RestoreOutcome::Restored)
            << result.message;
        const std::vector<BackupEntry> backups = bench.Backups(f.s.link.Identity());
        // One backup from the setup and one from the restore, oldest first. The index 1 used below
        // is therefore the restore's own.
        ASSERT_EQ(backups.size(), 2u);
        EXPECT_EQ(backups[1].Name(), f.s.link.LastBackup());
        const std::optional<OperationRecord> record = ReadOperationRecord(before.folder);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->operation, c.operation);
        // For "failed restore" this is backups[1].stem, the contents just before the restore. For
        // "failed restore after a cut" it is before.stem, since backups[1] may hold a half-written
        // area.
        EXPECT_EQ(record->backup, c.recordNamesRestored ? before.stem : backups[1].stem);
        EXPECT_EQ(record->state, c.state);
        // Only a restore that verified its own operation notes it in its own backup.
        EXPECT_EQ(backups[1].info.verified, !c.unfinished && !c.fault);
        // The backup that was restored is not marked as verified in any of the cases, even when
        // the board matched it in the end.
        EXPECT_FALSE(backups[0].info.verified);
    }
}

// Neither a "no" from the user nor a mismatch with the board may alter the record, which still
// describes the earlier write. The text is compared as a whole, so a rewrite that changes one
// field would be caught.
TEST(Restore, ADeclinedOrRefusedRestoreLeavesTheRecordAlone) {
    TransferFixture f("R");
    ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
    BackupBench bench;
    const BackupArea where = *BackupAreaOf(f.s.link.Identity());
    BackupEntry backup =
        SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where, Marked(f.Area(), 1));
    const std::string record = test::ReadFileText(backup.folder / kOperationRecordFile);
    TransferContext context = f.Context();
    f.prompts.QueueAnswer(false);
    EXPECT_EQ(RestoreBackup(context, &bench.settings, backup, false).outcome,
              RestoreOutcome::Declined);
    // Changes the entry in memory alone, so that it appears to come from a different board; the
    // files stay as they were saved.
    backup.info.serial = "RZV000009999A01";
    EXPECT_EQ(RestoreBackup(context, &bench.settings, backup, false).outcome,
              RestoreOutcome::Refused);
    EXPECT_EQ(test::ReadFileText(backup.folder / kOperationRecordFile), record);
    // Still one backup: both calls ended before the restore saved its own.
    EXPECT_EQ(bench.Backups(f.s.link.Identity()).size(), 1u);
}

// A way a backup goes bad, and how the list then shows it.
struct Spoiled {
    const char* name;
    // Damages the files of a backup that was saved whole, so each case differs from a good backup
    // in one respect.
    std::function<void(const BackupEntry&)> spoil;
    BackupCondition condition;
    // The reason exactly as the list gives it. The test also builds the full refusal message from
    // it.
    const char* reason;
};

void Truncate(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes = test::ReadFileBytes(file);
    // Takes 16 bytes off the end, so 2048 become 2032. The file must hold at least 16 bytes, or
    // the unsigned subtraction would wrap to a huge size.
    bytes.resize(bytes.size() - 16);
    test::WriteFileBytes(file, bytes);
}

void FlipAByte(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes = test::ReadFileBytes(file);
    // Flips one bit and keeps the length, so a size check cannot notice it and the checksum has
    // to. The file must be longer than 1000 bytes.
    bytes[1000] ^= 0x20;
    test::WriteFileBytes(file, bytes);
}

// Spoiled backups stay visible in the full list with a reason, but are left out of the restore
// offer and turned down by FindBackup and RestoreBackup with the same words. Good ones saved after
// them must remain available.
TEST(Restore, DamagedAndIncompleteBackupsAreListedButNeverRestored) {
    using C = BackupCondition;
    const Spoiled cases[] = {
        {"truncated", [](const BackupEntry& b) { Truncate(b.File(kBackupAreaExtension)); },
         C::Damaged, "area file holds 2032 bytes, its info file gives 2048"},
        {"flipped", [](const BackupEntry& b) { FlipAByte(b.File(kBackupAreaExtension)); },
         C::Damaged, "area checksum differs"},
        {"no area",
         [](const BackupEntry& b) { std::filesystem::remove(b.File(kBackupAreaExtension)); },
         C::Damaged, "area file missing"},
        {"no info",
         [](const BackupEntry& b) { std::filesystem::remove(b.File(kBackupInfoExtension)); },
         C::Incomplete, "info file missing"},
        {"info of nothing",
         [](const BackupEntry& b) {
             test::WriteFileBytes(b.File(kBackupInfoExtension), {'x', '\n'});
         },
         C::Incomplete, "info file does not parse"},
    };
    TransferFixture f("R");
    ASSERT_TRUE(f.s.link.USBDeviceDetect_Win32());
    // The expected texts contain 2032 and 2048, so the area size is pinned before they are used.
    ASSERT_EQ(f.Area().size(), 2048u);
    BackupBench bench;
    const BackupArea where = *BackupAreaOf(f.s.link.Identity());
    std::vector<BackupEntry> spoiled;
    uint8_t mark = 1;
    for (const Spoiled& c : cases) {
        spoiled.push_back(SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where,
                                     Marked(f.Area(), mark++)));
        // Spoiled after the entry was stored, so the entry kept in the vector still gives the name
        // to look for later.
        c.spoil(spoiled.back());
    }
    // Good: untouched, and one of an older version (no checksum) whose bytes changed.
    const BackupEntry good =
        SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where, Marked(f.Area(), mark++));
    BackupEntry unchecked =
        SaveBackup(bench, f.s.link, f.prompts, f.s.diagnostics, where, Marked(f.Area(), mark++));
    // Without a checksum in the info there is nothing to compare the bytes with, so the flipped
    // byte below goes unnoticed and the backup still counts as good by its length.
    unchecked.info.areaCrc32.reset();
    const std::string info = FormatBackupInfo(unchecked.info);
    test::WriteFileBytes(unchecked.File(kBackupInfoExtension),
                         std::vector<uint8_t>(info.begin(), info.end()));
    FlipAByte(unchecked.File(kBackupAreaExtension));

    const std::vector<BackupEntry> listed = ListBackups(bench.settings.folder);
    ASSERT_EQ(listed.size(), std::size(cases) + 2);
    // The offer runs newest first, the reverse of the list. The unchecked backup was saved last,
    // so it comes before the good one.
    const std::vector<BackupEntry> offered =
        BoardBackupsNewestFirst(bench.settings.folder, f.s.link.Identity());
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].Name(), unchecked.Name());
    EXPECT_EQ(offered[1].Name(), good.Name());

    f.board.ClearRecords();
    f.prompts.ClearHistory();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Spoiled& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string name = spoiled[i].Name();
        const auto entry = std::find_if(listed.begin(), listed.end(),
                                        [&name](const BackupEntry& e) { return e.Name() == name; });
        ASSERT_NE(entry, listed.end());
        EXPECT_EQ(entry->condition, c.condition);
        EXPECT_EQ(entry->reason, c.reason);
        const std::string refusal = "The backup " + name + " is " +
                                    std::string(BackupConditionName(c.condition)) + " (" +
                                    c.reason + ") and cannot be restored";
        std::string error;
        EXPECT_FALSE(FindBackup(bench.settings.folder, name, &error, Face::CommandLine));
        EXPECT_EQ(error, refusal);
        error.clear();
        // The backup is named here by the path of one of its files, and the answer must be the
        // same refusal as for its name.
        EXPECT_FALSE(FindBackup(bench.settings.folder,
                                Utf8FromPath(entry->File(kBackupProfilesExtension)), &error,
                                Face::CommandLine));
        EXPECT_EQ(error, refusal);
        TransferContext context = f.Context();
        // Passes the listed entry directly, past FindBackup, to show that RestoreBackup checks the
        // condition itself.
        const RestoreResult result = RestoreBackup(context, &bench.settings, *entry, false);
        EXPECT_EQ(result.outcome, RestoreOutcome::Refused);
        EXPECT_EQ(result.message, refusal);
    }
    EXPECT_TRUE(f.board.Reports().empty());
    EXPECT_TRUE(f.prompts.History().empty());

    // A backup spoiled after it was listed is found out when it is loaded.
    std::string error;
    const std::optional<BackupEntry> found =
        FindBackup(bench.settings.folder, good.stem, &error, Face::Window);
    ASSERT_TRUE(found) << error;
    // The entry found above still says Good, as its condition was worked out before this change.
    // LoadBackupArea has to check the bytes again when it reads them.
    FlipAByte(good.File(kBackupAreaExtension));
    EXPECT_FALSE(LoadBackupArea(*found, &error));
    EXPECT_EQ(error, "The backup " + good.Name() +
                         " is damaged (area checksum differs) and cannot be restored");
    std::string unusedError;
    EXPECT_TRUE(LoadBackupArea(unchecked, &unusedError)) << unusedError;
}

}  // namespace
}  // namespace zelvo
