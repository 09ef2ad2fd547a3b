/*
 * Runs the command line against simulated boards and checks what guards a change: a backup is
 * saved first, a restore can put it back, and a backup that cannot be saved stops the operation
 * with the board unchanged. Each test has its own temporary folder. The file given to --sim-state
 * carries the board's memory from one RunCli call to the next, so the order of the commands
 * matters; a run without it shares no board state with the others. AnnouncedArea finds the backup
 * a command has just made, and its bytes show what the board held before that command.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/crc32.h"
#include "backup/operation_record.h"
#include "devicelink/protocol.h"
#include "firmware/settings_block.h"
#include "simboard/sim_presets.h"
#include "support/cli_learn.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/traced_reports.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::RunCli;

// The area file of the backup a command announced on its standard output.
std::string AnnouncedArea(const CliRun& run) {
    const size_t at = run.out.find("backup: ");
    if (at == std::string::npos) {
        return "";
    }
    // Skips the 8 characters of "backup: " and stops at the next ", ": "backup: a.area, a.dat"
    // gives "a.area". If no ", " follows, the count stays larger than the rest of the text and
    // substr returns everything up to the end.
    const size_t start = at + 8;
    return run.out.substr(start, run.out.find(", ", start) - start);
}

std::vector<uint8_t> Bytes(const std::string& path) {
    return test::ReadFileBytes(path);
}

// Takes one 'C' board through write, clear, update, restore and clear again. Each backup is made
// before its command changes anything, so it holds what the previous command left; the comparisons
// below rely on that shift by one.
TEST(CliBackup, EveryChangeLeavesABackupAndRestoreBringsTheBoardBack) {
    test::TempDir dir;
    const std::string board = "--simulate C --sim-state c.sim ";
    ASSERT_EQ(RunCli(dir, board + "read -o start.dat").status, 0);
    std::vector<uint8_t> profile = test::ReadFileBytes(dir / "start.dat");
    // Flipping one bit guarantees a profile that differs from the board's, so the write has
    // something to change and the two areas compared below cannot be equal by chance.
    profile.back() ^= 0x01;
    test::WriteFileBytes(dir / "edited.dat", profile);

    const CliRun write = RunCli(dir, board + "write edited.dat --yes");
    ASSERT_EQ(write.status, 0) << write.err;
    const std::string writeArea = AnnouncedArea(write);
    // The folder carries the board's serial, which keeps the backups of different boards apart.
    EXPECT_NE(writeArea.find("/state/zelvo-config/backups/CZV000001002A01/"), std::string::npos)
        << write.out;
    EXPECT_NE(write.out.find(".area, "), std::string::npos);
    EXPECT_NE(write.out.find("-write.dat, "), std::string::npos);
    EXPECT_NE(write.out.find("-write.info\nstatus: OK\n"), std::string::npos) << write.out;
    ASSERT_EQ(RunCli(dir, board + "read -o written.dat").status, 0);

    const CliRun clear = RunCli(dir, board + "total-clear --yes");
    ASSERT_EQ(clear.status, 0) << clear.err;
    const std::string clearArea = AnnouncedArea(clear);
    // The write changed the area; the clear's backup holds what the write left, and its sets
    // are what a read saves.
    EXPECT_NE(Bytes(clearArea), Bytes(writeArea));
    // The profiles file lies beside the area file under the same name. Cutting 5 characters
    // removes ".area", so "x.area" becomes "x.dat".
    std::string clearProfiles = clearArea.substr(0, clearArea.size() - 5) + ".dat";
    EXPECT_EQ(Bytes(clearProfiles), test::ReadFileBytes(dir / "written.dat"));

    // The update finds the area the clear erased.
    const CliRun update = RunCli(dir, board + "update-firmware --yes");
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_EQ(Bytes(AnnouncedArea(update)), std::vector<uint8_t>(2048, 0xFF)) << update.out;

    const CliRun restore = RunCli(dir, board + "restore " + clearArea + " --yes");
    ASSERT_EQ(restore.status, 0) << restore.err;
    const std::string restoreArea = AnnouncedArea(restore);
    EXPECT_NE(restore.out.find("\nstatus: OK\n"), std::string::npos) << restore.out;
    // The restore makes a backup of its own before it writes. That one holds the area as the
    // update left it, not the area being restored.
    EXPECT_NE(Bytes(restoreArea), Bytes(clearArea));

    // The next backup shows the board holds the written area again, byte for byte, but for the
    // firmware's checksums: the update brought other firmware, whose checksums the board keeps.
    std::vector<uint8_t> expected = Bytes(clearArea);
    const std::vector<uint8_t> beforeRestore = Bytes(restoreArea);
    for (const uint16_t tag : {ProfileImage::kTagAppChecksum, ProfileImage::kTagBootChecksum}) {
        // The offset is looked up in each area separately, because the block need not lie at the
        // same place in both. The two checksum bytes are copied from the area as it was just
        // before the restore; a tag absent from either area leaves the expected bytes as they are.
        const std::optional<size_t> from = FindSettingsBlock(beforeRestore, tag).data;
        const std::optional<size_t> to = FindSettingsBlock(expected, tag).data;
        if (from && to) {
            std::copy_n(beforeRestore.begin() + *from, 2, expected.begin() + *to);
        }
    }
    // At least one checksum must really have been replaced. Otherwise the update would have
    // brought the same firmware, and the exception made for the checksums would go untested.
    EXPECT_NE(expected, Bytes(clearArea));
    // This clear is run for its backup, which captures the area the restore wrote.
    const CliRun again = RunCli(dir, board + "total-clear --yes");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Bytes(AnnouncedArea(again)), expected);

    const CliRun list = RunCli(dir, "backups --json");
    ASSERT_EQ(list.status, 0) << list.err;
    const nlohmann::json backups = nlohmann::json::parse(list.out);
    // One backup for each of the five changing commands; the two reads leave none. The list runs
    // from the oldest to the newest, with sequence numbers from 1, so index 0 is the write with
    // sequence 1.
    ASSERT_EQ(backups.size(), 5u);
    const char* operations[] = {"write", "total-clear", "update", "restore", "total-clear"};
    for (size_t i = 0; i < backups.size(); ++i) {
        EXPECT_EQ(backups[i]["operation"], operations[i]);
        EXPECT_EQ(backups[i]["serial"], "CZV000001002A01");
        EXPECT_EQ(backups[i]["boardType"], "C");
        EXPECT_EQ(backups[i]["size"], 2048);
        EXPECT_EQ(backups[i]["condition"], "good");
        EXPECT_EQ(backups[i]["sequence"], i + 1);
    }
    // Index 1 is the first total-clear, whose backup was restored above.
    EXPECT_EQ(backups[1]["files"]["area"], clearArea);

    // By its listed name, the restore finds the same backup.
    const std::string name = backups[1]["name"];
    const CliRun byName = RunCli(dir, board + "restore " + name + " --yes");
    EXPECT_EQ(byName.status, 0) << byName.err;

    const CliRun text = RunCli(dir, "backups");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find(name + "\n  serial CZV000001002A01, board type C, "), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("  " + clearArea + "\n"), std::string::npos) << text.out;
}

// Goes through the levels of consent: --yes alone does not override the board check, --force alone
// still asks, both together restore, and an area the board does not have is refused even with
// both.
TEST(CliRestore, AnotherBoardsBackupIsRefusedWithoutForce) {
    test::TempDir dir;
    const CliRun clear = RunCli(dir, "--simulate C --sim-state c.sim total-clear --yes");
    ASSERT_EQ(clear.status, 0) << clear.err;
    const std::string area = AnnouncedArea(clear);

    const CliRun refused = RunCli(dir, "--simulate R --sim-state r.sim restore " + area + " --yes");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("is of another board (type 'C', serial CZV000001002A01); this "
                               "board is of type 'R'"),
              std::string::npos)
        << refused.err;
    // Nothing on standard output means that no backup was announced either: the refusal comes
    // before the restore starts its work.
    EXPECT_EQ(refused.out, "");

    // With --force but without --yes the question is still put, and the "n" is its answer. A
    // declined question ends with status 4, which sets it apart from a failure with status 1.
    const CliRun declined =
        RunCli(dir, "--simulate R --sim-state r.sim restore " + area + " --force", "n\n");
    EXPECT_EQ(declined.status, 4);
    EXPECT_NE(declined.err.find("Restore Backup: All settings in Device will be replaced"),
              std::string::npos)
        << declined.err;

    const CliRun forced =
        RunCli(dir, "--simulate R --sim-state r.sim restore " + area + " --force --yes");
    EXPECT_EQ(forced.status, 0) << forced.err;

    // --force lifts the check that the backup belongs to this board, but not the check that its
    // area is this board's settings area. The backup from the 'C' board therefore fails on a 'U'
    // board.
    const CliRun unserved = RunCli(dir, "--simulate U restore " + area + " --force --yes");
    EXPECT_EQ(unserved.status, 1);
    EXPECT_NE(unserved.err.find("which is not the settings area of this board (type 'U')"),
              std::string::npos)
        << unserved.err;

    // Text that matches no backup is quoted in the message, so a mistyped name can be recognised.
    const CliRun missing = RunCli(dir, "--simulate C restore nothing-like-it --yes");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("No backup \"nothing-like-it\" in "), std::string::npos)
        << missing.err;
}

TEST(CliBackup, AFolderThatCannotBeWrittenStopsTheOperationBeforeAnyChange) {
    test::TempDir dir;
    const std::string board = "--simulate R --sim-state r.sim ";
    // This file serves twice: as the input of the write command and as the reference for the
    // board's settings at the end. It must be read before the commands run.
    ASSERT_EQ(RunCli(dir, board + "read -o before.dat").status, 0);
    // A file where the state folder should be.
    test::WriteFileBytes(dir / "state", {1});
    for (const char* command :
         {"total-clear --yes", "write before.dat --yes", "update-firmware --yes"}) {
        const CliRun run = RunCli(dir, board + command);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_NE(run.err.find("Backup Error: No backup of the board's settings could be "
                               "saved:\nCannot create "),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("Nothing on the board was changed."), std::string::npos);
    }
    // A read changes nothing on the board and needs no backup, so it succeeds although the state
    // folder still cannot be created.
    ASSERT_EQ(RunCli(dir, board + "read -o after.dat").status, 0);
    EXPECT_EQ(test::ReadFileBytes(dir / "after.dat"), test::ReadFileBytes(dir / "before.dat"));

    // Deliberately without a backup, the clear goes ahead.
    const CliRun unsaved = RunCli(dir, "--no-backup " + board + "total-clear --yes");
    EXPECT_EQ(unsaved.status, 0) << unsaved.err;
    EXPECT_EQ(unsaved.out.find("backup"), std::string::npos) << unsaved.out;
}

// A disk too full for the operation record (here: a record that is read-only) stops the change
// before its erase, as a backup that cannot be saved does; a cable pulled just after the erase
// would otherwise have left erased settings and a record saying the last operation finished.
TEST(CliBackup, ARecordThatCannotBeWrittenStopsTheChangeBeforeItsErase) {
    test::TempDir dir;
    const std::string board = "--simulate R --sim-state r.sim ";
    // This first change creates the backup folder and the operation record that is made read-only
    // below. It also sets the value, -20, that must survive the failed attempt to set -30.
    ASSERT_EQ(RunCli(dir, board + "set lock-position=-20 --yes").status, 0);
    const std::string set = "set lock-position=-30 --yes";
    // Finds out where this very command erases settings, so that the cable can be pulled right
    // behind the first erase. The record and the board's state are saved only after this call, so
    // they show what the command under test will find.
    const std::vector<uint32_t> erases = test::LearnSettingsErases(dir, "R", "r.sim", set);
    // Without an erase there would be no erases[0] to place the cut by, and the test would prove
    // nothing.
    ASSERT_FALSE(erases.empty());
    const std::filesystem::path folder = dir / "state" / "zelvo-config" / "backups" /
                                         BackupFolderName(sim::FindBoardPreset("R")->serial);
    const std::vector<uint8_t> record = Bytes((folder / kOperationRecordFile).string());
    // The call replaces the whole mode, so no write permission is left to anyone.
    std::filesystem::permissions(folder / kOperationRecordFile,
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    const std::vector<uint8_t> before = Bytes((dir / "r.sim").string());

    // Were the first erase at 40, the cut would come at 41. A command that erased before writing
    // its record would be caught there with its settings gone, and the state comparison below
    // would fail. In the right order the command stops at the record and never reaches the cut.
    const CliRun cut =
        RunCli(dir, "--sim-unplug " + std::to_string(erases[0] + 1) + " " + board + set);
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("Backup Error: No backup of the board's settings could be saved:\n"
                           "Cannot write "),
              std::string::npos)
        << cut.err;
    EXPECT_NE(cut.err.find(kOperationRecordFile), std::string::npos) << cut.err;
    EXPECT_NE(cut.err.find("Nothing on the board was changed."), std::string::npos) << cut.err;
    EXPECT_EQ(Bytes((dir / "r.sim").string()), before);
    EXPECT_EQ(Bytes((folder / kOperationRecordFile).string()), record);
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the old value.
    EXPECT_EQ(RunCli(dir, board + "get lock-position").out.rfind("lock-position=-20", 0), 0u);
}

TEST(CliWrite, WithoutTheCheckTheRecordAndTheBackupSayNotVerified) {
    test::TempDir dir;
    const std::string board = "--simulate R --sim-state r.sim ";
    ASSERT_EQ(RunCli(dir, board + "read -o p.dat").status, 0);
    const CliRun run = RunCli(dir, board + "write p.dat --no-verify --yes");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Not verified"), std::string::npos) << run.err;
    const std::filesystem::path folder = dir / "state" / "zelvo-config" / "backups" /
                                         BackupFolderName(sim::FindBoardPreset("R")->serial);
    const std::optional<OperationRecord> record = ReadOperationRecord(folder);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, OperationState::NotVerified);
    // NotVerified is an end state: the operation counts as finished, not as one that was
    // interrupted.
    EXPECT_FALSE(IsOpen(*record));
    const std::vector<BackupEntry> backups = ListBoardBackups(folder);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_FALSE(backups[0].info.verified);
    EXPECT_TRUE(backups[0].info.notVerified);
    // Looks at the file itself as well, so that the outcome is known to be stored on disk under
    // this exact word.
    EXPECT_NE(
        test::ReadFileText(backups[0].File(kBackupInfoExtension)).find("outcome=not-verified"),
        std::string::npos);
}

// After a Total Clear an 'R' board holds no settings chain: a write, set or apply says so, and
// how to give it one, instead of a bare "Failed".
TEST(CliWrite, AnRBoardWithoutASettingsChainSaysWhy) {
    test::TempDir dir;
    const std::string board = "--simulate R --sim-state r.sim ";
    // The profile and the dump have to be taken before the clear, while the board still holds
    // settings to read.
    ASSERT_EQ(RunCli(dir, board + "read -o p.dat").status, 0);
    const CliRun dump = RunCli(dir, board + "dump");
    ASSERT_EQ(dump.status, 0) << dump.err;
    test::WriteFileBytes(dir / "p.txt", std::vector<uint8_t>(dump.out.begin(), dump.out.end()));
    ASSERT_EQ(RunCli(dir, board + "total-clear --yes").status, 0);
    // The state after the clear is the reference for all three commands: each must fail without
    // altering a single byte, so that the next one meets the same board.
    const std::vector<uint8_t> cleared = Bytes((dir / "r.sim").string());
    for (const char* command :
         {"write p.dat --yes", "set hold-time=5 --yes", "apply p.txt --yes"}) {
        SCOPED_TRACE(command);
        const CliRun run = RunCli(dir, board + command);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("holds no settings chain"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Update the board's firmware"), std::string::npos) << run.err;
        EXPECT_EQ(Bytes((dir / "r.sim").string()), cleared);
    }
    // As the message says: the update gives it a chain, and the write goes on.
    ASSERT_EQ(RunCli(dir, board + "update-firmware --yes").status, 0);
    const CliRun set = RunCli(dir, board + "set hold-time=5 --yes");
    EXPECT_EQ(set.status, 0) << set.err;
}

// Loses one piece of the write on its way to the board, and shows that only reading the settings
// back reveals it.
TEST(CliWrite, ADroppedPieceFailsTheVerifiedWrite) {
    test::TempDir dir;
    ASSERT_EQ(RunCli(dir, "--simulate C --sim-state c.sim read -o p.dat").status, 0);
    std::vector<uint8_t> profile = test::ReadFileBytes(dir / "p.dat");
    // Makes the written settings differ from those on the board, so that a lost piece can leave a
    // difference to find.
    profile.back() ^= 0x01;
    test::WriteFileBytes(dir / "p.dat", profile);

    // Neither of the two writes names a state file, so the second does not start from what the
    // first left behind.
    const CliRun failed = RunCli(dir, "--simulate C --sim-drop-write 3 write p.dat --yes");
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("Verify Error: The settings read back from the board differ from "
                              "those written,\nfirst at offset 0x"),
              std::string::npos)
        << failed.err;
    // Only the leading digits of the address are checked; the last ones depend on where the first
    // difference lies.
    EXPECT_NE(failed.err.find(" of the settings area (address 0x8003F"), std::string::npos);
    EXPECT_NE(failed.err.find("\nFailed\n"), std::string::npos) << failed.err;

    // The same piece is dropped, yet the command reports success, because nothing compares the
    // board with what was sent.
    const CliRun unchecked =
        RunCli(dir, "--simulate C --sim-drop-write 3 write p.dat --yes --no-verify");
    EXPECT_EQ(unchecked.status, 0) << unchecked.err;
}

}  // namespace
}  // namespace zelvo

namespace zelvo {
namespace {

// Follows one binding page through clear, damaged backup, repaired backup, restore and second
// clear. The simulated page starts out erased, so the test makes up a binding by editing the
// backup.
TEST(CliClearBinding, BacksUpTheBindingPageWhichRestoreCanPutBack) {
    test::TempDir dir;
    const std::string board = "--simulate U --sim-state u.sim ";
    const CliRun clear = RunCli(dir, board + "clear-binding --yes");
    ASSERT_EQ(clear.status, 0) << clear.err;
    const std::string area = AnnouncedArea(clear);
    EXPECT_NE(area.find("-clear-binding.area"), std::string::npos) << clear.out;
    // Must hold before the bytes are replaced: the 0x5C pattern used below can then have reached
    // the board only through the restore.
    ASSERT_EQ(Bytes(area), std::vector<uint8_t>(512, 0xFF));

    const CliRun list = RunCli(dir, "backups --json");
    ASSERT_EQ(list.status, 0) << list.err;
    const nlohmann::json backups = nlohmann::json::parse(list.out);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0]["operation"], "clear-binding");
    EXPECT_EQ(backups[0]["address"], 0x7C00);

    // A binding for the restore to put back: the backup's bytes changed where they lie. Until
    // its info file has their checksum, the backup is damaged: listed so, and not restored.
    const std::vector<uint8_t> binding(512, 0x5C);
    test::WriteFileBytes(area, binding);
    const CliRun damaged = RunCli(dir, board + "restore " + area + " --yes");
    EXPECT_EQ(damaged.status, 1);
    // The whole error text is compared, so the damage has to be the only thing reported.
    EXPECT_EQ(damaged.err, "The backup " + backups[0]["name"].get<std::string>() +
                               " is damaged (area checksum differs) and cannot be restored\n");
    const CliRun marked = RunCli(dir, "backups");
    EXPECT_NE(marked.out.find(backups[0]["name"].get<std::string>() +
                              " (damaged: area checksum differs)\n  serial UZV"),
              std::string::npos)
        << marked.out;
    const nlohmann::json listed = nlohmann::json::parse(RunCli(dir, "backups --json").out);
    EXPECT_EQ(listed[0]["condition"], "damaged");
    EXPECT_EQ(listed[0]["reason"], "area checksum differs");

    const std::string infoFile = backups[0]["files"]["info"];
    const std::vector<uint8_t> infoBytes = Bytes(infoFile);
    // Parsing the info and formatting it again keeps the other fields, so that the checksum is the
    // only value changed by hand.
    std::optional<BackupInfo> info =
        ParseBackupInfo(std::string(infoBytes.begin(), infoBytes.end()));
    ASSERT_TRUE(info);
    info->areaCrc32 = Crc32(binding);
    const std::string infoText = FormatBackupInfo(*info);
    test::WriteFileBytes(infoFile, std::vector<uint8_t>(infoText.begin(), infoText.end()));
    // The same command that was refused above goes through now that the checksum matches the
    // area's bytes.
    const CliRun restore = RunCli(dir, board + "restore " + area + " --yes");
    ASSERT_EQ(restore.status, 0) << restore.err;
    EXPECT_NE(restore.out.find("status: OK\n"), std::string::npos) << restore.out;
    // What the restore found on the board before it wrote: the erased page.
    EXPECT_EQ(Bytes(AnnouncedArea(restore)), std::vector<uint8_t>(512, 0xFF));
    // The next clear backs up the binding the restore put back.
    const CliRun again = RunCli(dir, board + "clear-binding --yes");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Bytes(AnnouncedArea(again)), binding);
}

// Clear Binding words this failure in its own way, unlike the "Backup Error" of the settings
// commands, but it also ends with status 1 and leaves the board as it was.
TEST(CliClearBinding, ABackupThatCannotBeSavedFailsWithExitOne) {
    test::TempDir dir;
    // A file where the state folder should be.
    test::WriteFileBytes(dir / "state", {1});
    const CliRun clear = RunCli(dir, "--simulate U clear-binding --yes");
    EXPECT_EQ(clear.status, 1);
    EXPECT_NE(clear.err.find("Clear Binding failed: no backup of the binding page could be saved"),
              std::string::npos)
        << clear.err;
    EXPECT_NE(clear.err.find("The binding is unchanged."), std::string::npos) << clear.err;
}

}  // namespace
}  // namespace zelvo
