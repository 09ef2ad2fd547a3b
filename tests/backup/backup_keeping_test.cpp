/*
 * Checks which backups and which operation record stay in a board's folder, using real files and a
 * simulated board. Saving writes a backup, or takes the newest good one if it has the same bytes,
 * and starts the record. Ending the operation under the name that saving gave updates the record,
 * marks the backup's info file and prunes down to kBackupsKeptPerBoard. Saving does not prune, so
 * a test can pile up more backups than are kept before it looks at what goes. The order rests on a
 * sequence number, not on the clock, which some tests turn back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backup/backup_bench.h"
#include "backup/backup_files.h"
#include "backup/board_backup.h"
#include "backup/operation_record.h"
#include "backup/restore.h"
#include "transfer/settings_area.h"

namespace zelvo {
namespace {

using test::BackupBench;
using test::Marked;
using test::TransferFixture;

// A detected 'R' board and a bench to back it up into.
struct Keeping {
    // Detection has to come first, as the board's identity decides the folder the backups go into.
    // EXPECT_TRUE, because a fatal assertion cannot be used in a constructor.
    Keeping() { EXPECT_TRUE(f.s.link.USBDeviceDetect_Win32()); }

    const BoardIdentity& Board() const { return f.s.link.Identity(); }
    std::filesystem::path Folder() const { return bench.Folder(Board()); }
    std::vector<BackupEntry> Backups() const { return bench.Backups(Board()); }
    // What an erased area reads as: 0xFF in every byte. Backups of it count no sets.
    std::vector<uint8_t> Erased() const { return std::vector<uint8_t>(f.Area().size(), 0xFF); }
    // The backup before `operation`, as the link then names it.
    std::string Save(const std::vector<uint8_t>& area, const char* operation = kBackupBeforeWrite) {
        EXPECT_TRUE(SaveAreaBackup(context, operation, area));
        // Also names an earlier backup that was taken again, so equal names from two calls mean
        // that nothing new was written.
        return f.s.link.LastBackup();
    }
    void End(const std::string& lastBackup, OperationState state,
             std::span<const std::string> keep = {}) {
        // `keep` names backups that pruning must spare. An empty `lastBackup` stands for an
        // operation that made none.
        EndBoardOperation(bench.settings, Board(), lastBackup, state, keep);
    }
    // Read from disk at each call. Without a readable record the check fails, but a default one is
    // returned so that the test runs on.
    OperationRecord Record() const {
        const std::optional<OperationRecord> record = ReadOperationRecord(Folder());
        EXPECT_TRUE(record);
        return record.value_or(OperationRecord{});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const BackupEntry& entry : Backups()) {
            // The form that Save returns. The operation record holds the entry's stem instead, so
            // compare that with `stem`.
            names.push_back(entry.Name());
        }
        return names;
    }

    TransferFixture f{"R"};
    BackupBench bench;
    // Built from bench and f, so it has to stay declared below both: members are initialised in
    // the order of their declaration.
    BackupContext context{bench.settings, f.s.link, f.prompts, f.s.diagnostics};
};

TEST(BackupKeeping, TheSameBytesAgainTakeTheNewestGoodBackupInsteadOfANewOne) {
    Keeping k;
    test::TraceToFile(k.f.s.diagnostics);
    const std::vector<uint8_t> a = Marked(k.f.Area(), 0xA1);
    const std::vector<uint8_t> b = Marked(k.f.Area(), 0xB2);
    const std::string first = k.Save(a);
    const std::string again = k.Save(a, kBackupBeforeTotalClear);
    EXPECT_EQ(again, first);
    ASSERT_EQ(k.Backups().size(), 1u);
    // The hook hears of it as of a backup saved; the record names it for the second operation.
    ASSERT_EQ(k.bench.saved.size(), 2u);
    EXPECT_EQ(k.bench.saved[1].area, k.bench.saved[0].area);
    EXPECT_EQ(k.bench.saved[1].info, k.Backups()[0].File(kBackupInfoExtension));
    const OperationRecord record = k.Record();
    EXPECT_EQ(record.operation, kBackupBeforeTotalClear);
    EXPECT_EQ(record.backup, k.Backups()[0].stem);
    // The second operation's own time, one tick on, although the backup it names was made at
    // 000000.
    EXPECT_EQ(record.started, "20261216T000001Z");
    EXPECT_EQ(record.state, OperationState::Started);
    EXPECT_NE(test::TracedText(k.f.s.diagnostics)
                  .find("Backup: the area is the same as in " + first + "; no new backup written"),
              std::string::npos);

    // Only the newest counts: `a` after `b` is a backup of its own.
    const std::string second = k.Save(b);
    const std::string third = k.Save(a);
    EXPECT_NE(third, first);
    EXPECT_EQ(k.Names(), (std::vector<std::string>{first, second, third}));

    // Only a good one counts: with the newest damaged, the one before it is taken.
    std::vector<uint8_t> flipped = test::ReadFileBytes(k.Backups()[2].File(kBackupAreaExtension));
    flipped[5] ^= 0x01;
    test::WriteFileBytes(k.Backups()[2].File(kBackupAreaExtension), flipped);
    EXPECT_EQ(k.Save(b), second);
    // With the third damaged, the newest good backup holds `b`, so `a` is written anew. The
    // damaged one is still listed: first, second, third and this one make four.
    EXPECT_NE(k.Save(a), third);
    EXPECT_EQ(k.Backups().size(), 4u);

    // The same bytes of another area are another backup.
    const BackupArea elsewhere{BackupAreaKind::Checksums, 0x7E00, a.size()};
    // Just the kind and the address differ from the newest backup, and that is enough for a fifth.
    ASSERT_TRUE(SaveAreaBackup(k.context, kBackupBeforeUpdate, elsewhere, a));
    EXPECT_EQ(k.Backups().size(), 5u);
    EXPECT_EQ(k.Backups().back().info.address, 0x7E00u);
}

TEST(BackupKeeping, RefusedWritesAfterATotalClearKeepTheBackupWithTheProfiles) {
    Keeping k;
    ASSERT_TRUE(k.f.Read());
    // A changed profile byte and a write, so that the area saved next holds sets; its backup
    // counts seven of them below.
    k.f.bank.slots[0][24] = 140;
    test::PlainWrite(k.f);
    const std::string profiles = k.Save(k.f.Area(), kBackupBeforeTotalClear);
    k.End(profiles, OperationState::Verified);

    // Sixty writes the board refuses, each backing up the area the clear erased.
    std::string erased;
    for (int i = 0; i < 60; ++i) {
        // Were each refused write to leave a backup of its own, sixty of them would crowd the
        // folder with erased areas. As the bytes stay the same, the first one serves them all.
        const std::string backup = k.Save(k.Erased());
        k.End(backup, OperationState::Failed);
        if (i == 0) {
            erased = backup;
        }
        ASSERT_EQ(backup, erased) << i;
    }
    std::vector<BackupEntry> backups = k.Backups();
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(backups[0].Name(), profiles);
    EXPECT_EQ(backups[0].info.sets, 7u);
    EXPECT_TRUE(backups[0].info.verified);
    EXPECT_EQ(backups[1].info.sets, 0u);
    EXPECT_FALSE(backups[1].info.verified);
    EXPECT_EQ(k.Record().state, OperationState::Failed);

    // Areas that differ every time push the others out, but not the newest profiles a verified
    // operation replaced.
    for (int i = 0; i < 60; ++i) {
        // The marks run from 0 to 59 and so never equal 0xFF: each area is new, and pruning runs
        // after each. Of the 62 backups made in all, the erased one and the oldest marked ones go.
        k.End(k.Save(Marked(k.Erased(), static_cast<uint8_t>(i))), OperationState::Failed);
    }
    backups = k.Backups();
    ASSERT_EQ(backups.size(), kBackupsKeptPerBoard);
    EXPECT_EQ(backups[0].Name(), profiles);
    for (size_t i = 1; i < backups.size(); ++i) {
        EXPECT_EQ(backups[i].info.sets, 0u);
    }
    EXPECT_EQ(backups.back().Name(), k.f.s.link.LastBackup());
}

TEST(BackupKeeping, AClockSetBackKeepsTheBackupJustMadeAndTheOrderFollowsTheSequence) {
    using namespace std::chrono;
    Keeping k;
    sys_seconds now = sys_days{year{2030} / 1 / 1};
    // Captured by reference: the test sets the clock by assigning to `now`, and it stands still in
    // between.
    k.bench.settings.now = [&now] { return now; };
    std::vector<std::string> made;
    for (int i = 0; i < static_cast<int>(kBackupsKeptPerBoard); ++i) {
        now += seconds{1};
        // No End here, so nothing is pruned yet: the folder is exactly full when the clock goes
        // back.
        made.push_back(k.Save(Marked(k.Erased(), static_cast<uint8_t>(i))));
    }
    // Set back by years, then by an hour more: each backup is still the newest.
    for (const sys_seconds back : {sys_seconds{sys_days{year{2026} / 12 / 16}},
                                   sys_seconds{sys_days{year{2026} / 12 / 16}} - hours{1}}) {
        now = back;
        // By its time this would be the oldest backup, the first to go in the End that follows. By
        // its sequence it is the newest, and one from 2030 goes instead.
        const std::string latest = k.Save(Marked(k.f.Area(), static_cast<uint8_t>(made.size())));
        k.End(latest, OperationState::Verified);
        made.push_back(latest);
        const std::vector<BackupEntry> backups = k.Backups();
        ASSERT_EQ(backups.size(), kBackupsKeptPerBoard);
        EXPECT_EQ(backups.back().Name(), latest);
        // Numbers start at 1 and rise by one with each backup written, so the latest equals the
        // count made, pruned ones included.
        EXPECT_EQ(backups.back().info.sequence, made.size());
        EXPECT_EQ(BoardBackupsNewestFirst(k.bench.settings.folder, k.Board()).front().Name(),
                  latest);
    }
    // The two oldest went.
    EXPECT_EQ(k.Names(), std::vector<std::string>(made.begin() + 2, made.end()));
    // Midnight of the 16th less one hour: the newest backup has the earliest name.
    EXPECT_EQ(k.Backups().back().stem, "20261215T230000Z-write");
}

TEST(BackupKeeping, BackupsWithoutASequenceComeFirstAndNumbersAreNeverGivenTwice) {
    using namespace std::chrono;
    Keeping k;
    // A clock that runs backwards: by their sequence the names come in reverse.
    sys_seconds now = sys_days{year{2026} / 12 / 16} + seconds{3};
    // Steps back before it answers, so the three saves get 000002, 000001 and 000000.
    k.bench.settings.now = [&now] { return now -= seconds{1}; };
    for (uint8_t mark = 1; mark <= 3; ++mark) {
        k.Save(Marked(k.Erased(), mark));
    }
    std::vector<BackupEntry> backups = k.Backups();
    ASSERT_EQ(backups.size(), 3u);
    // First by its sequence, though its name sorts last of the three.
    EXPECT_EQ(backups[0].stem, "20261216T000002Z-write");
    // As older versions wrote them: without a sequence or checksum, and then ordered by name.
    for (const BackupEntry& old : backups) {
        BackupInfo info = old.info;
        info.sequence.reset();
        info.areaCrc32.reset();
        const std::string text = FormatBackupInfo(info);
        test::WriteFileBytes(old.File(kBackupInfoExtension),
                             std::vector<uint8_t>(text.begin(), text.end()));
    }
    now = sys_days{year{2020} / 1 / 1};
    // One second before 2020, so by name it would sort ahead of the others. It still comes last,
    // since numbered backups follow those without a number.
    const std::string next = k.Save(Marked(k.Erased(), 4));
    backups = k.Backups();
    ASSERT_EQ(backups.size(), 4u);
    EXPECT_EQ(backups[0].stem, "20261216T000000Z-write");
    EXPECT_EQ(backups[1].stem, "20261216T000001Z-write");
    EXPECT_EQ(backups[2].stem, "20261216T000002Z-write");
    EXPECT_EQ(backups[3].Name(), next);
    EXPECT_EQ(backups[3].stem, "20191231T235959Z-write");
    // The folder's note of the last number outlives the backups that had it.
    EXPECT_EQ(backups[3].info.sequence, 4u);
    for (const char* extension :
         {kBackupAreaExtension, kBackupProfilesExtension, kBackupInfoExtension}) {
        // With these files gone no info file has a number, and the 4 survives in the folder's note
        // alone.
        std::filesystem::remove(backups[3].File(extension));
    }
    // Asking does not use the number up: the next save gets 5 and the one after it 6.
    EXPECT_EQ(NextBackupSequence(k.Folder(), k.Backups()), 5u);
    k.Save(Marked(k.Erased(), 5));
    k.Save(Marked(k.Erased(), 6));
    EXPECT_EQ(k.Backups().back().info.sequence, 6u);
    // And the info files outrun a note that fell behind.
    ASSERT_TRUE(WriteBackupSequence(k.Folder(), 2));
    // One above the larger of the two: the note says 2, the newest info file 6.
    EXPECT_EQ(NextBackupSequence(k.Folder(), k.Backups()), 7u);
}

TEST(OperationRecord, AnUpdatesImageFileIsKeptAndOlderRecordsStillRead) {
    // A complete record by itself; the rows add image lines to it, so whatever they change in the
    // result comes from those lines.
    const std::string head = std::string(kOperationRecordHead) + "\noperation=update\nstarted=" +
                             "20261216T101500Z\nbackup=20261216T101500Z-update\nstate=failed\n" +
                             "finished=20261216T101501Z\n";
    const struct {
        const char* name;
        std::string text;
        std::optional<OperationImage> image;
    } cases[] = {
        {"a record without an image: the built-in one", head, std::nullopt},
        {"path and checksum", head + "image=/home/pilot/fw 2.bin\nimage-crc32=0A1B2C3D\n",
         OperationImage{"/home/pilot/fw 2.bin", 0x0A1B2C3D}},
        {"a checksum that does not read: the file stays named, with nothing to check it by",
         head + "image=fw.bin\nimage-crc32=12345678Z\n", OperationImage{"fw.bin", std::nullopt}},
        {"a checksum without a file names nothing", head + "image-crc32=0A1B2C3D\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<OperationRecord> record = ParseOperationRecord(c.text);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->backup, "20261216T101500Z-update");
        EXPECT_EQ(record->state, OperationState::Failed);
        // An image checksum that does not read costs the record that checksum alone, whereas a bad
        // area-crc32 in a backup's info refuses the whole file.
        EXPECT_EQ(record->image, c.image);
        // What is written reads back the same.
        const std::optional<OperationRecord> again =
            ParseOperationRecord(FormatOperationRecord(*record));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->image, c.image);
    }
}

// Each row ends one operation with its states in turn. The first end replaces Started; after that
// a failed record gives way to Recovered, but not to Verified or Unchanged, and the other states
// stay. The notes in the backup's info file go their own way: Failed then Verified leaves the
// record failed, yet marks the backup as verified.
TEST(OperationRecord, AnOperationsEndReplacesWhatItMay) {
    using S = OperationState;
    const struct {
        std::vector<S> ends;
        S state;
        bool verifiedNote;
        bool notVerifiedNote = false;
    } cases[] = {
        {{}, S::Started, false},
        {{S::Verified}, S::Verified, true},
        {{S::Failed}, S::Failed, false},
        {{S::Recovered}, S::Recovered, false},
        {{S::Failed, S::Recovered}, S::Recovered, false},
        // The record stays failed; the backup was still followed by a verified success.
        {{S::Failed, S::Verified}, S::Failed, true},
        {{S::Verified, S::Failed}, S::Verified, true},
        {{S::Verified, S::Recovered}, S::Verified, true},
        {{S::Recovered, S::Failed}, S::Recovered, false},
        {{S::NotVerified}, S::NotVerified, false, true},
        {{S::NotVerified, S::Recovered}, S::NotVerified, false, true},
        {{S::NotVerified, S::Verified}, S::NotVerified, true},
        {{S::Unchanged}, S::Unchanged, false},
        {{S::Unchanged, S::Recovered}, S::Unchanged, false},
        {{S::Failed, S::Unchanged}, S::Failed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // A fresh folder for each row, so Backups()[0] is the row's one backup.
        Keeping k;
        const std::string backup = k.Save(k.f.Area(), kBackupBeforeUpdate);
        for (const S end : c.ends) {
            k.End(backup, end);
        }
        const OperationRecord record = k.Record();
        EXPECT_EQ(record.operation, kBackupBeforeUpdate);
        EXPECT_EQ(record.backup, k.Backups()[0].stem);
        // One reading of the clock serves both; a second reading would be a second later.
        EXPECT_EQ(record.started, k.Backups()[0].info.time);
        EXPECT_EQ(record.state, c.state);
        EXPECT_EQ(record.finished.empty(), c.ends.empty());
        EXPECT_EQ(k.Backups()[0].info.verified, c.verifiedNote);
        EXPECT_EQ(k.Backups()[0].info.notVerified, c.notVerifiedNote);
        // A failed operation stays open like one that never ended, which is what lets a recovery
        // still close it.
        EXPECT_EQ(IsOpen(record), c.state == S::Started || c.state == S::Failed);
        // Adding a note rewrites the info file and must leave the backup good, or the next save of
        // the same bytes would pass it over.
        EXPECT_TRUE(k.Backups()[0].Good());
        // The record as it is written reads back the same.
        const std::optional<OperationRecord> parsed =
            ParseOperationRecord(FormatOperationRecord(record));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->state, record.state);
    }
}

TEST(OperationRecord, OnlyTheBackupTheRecordNamesEndsItAndARecoveryKeepsIt) {
    Keeping k;
    const std::string open = k.Save(Marked(k.f.Area(), 1));
    const std::string other = k.Save(Marked(k.f.Area(), 2));
    // Back to the first record, as if the second backup had been another program run's.
    ASSERT_TRUE(
        WriteOperationRecord(k.Folder(), {kBackupBeforeWrite, "20261216T000000Z",
                                          k.Backups()[0].stem, OperationState::Started, ""}));
    // The record names the first backup, so the success of the second does not close it.
    k.End(other, OperationState::Verified);
    EXPECT_EQ(k.Record().state, OperationState::Started);
    EXPECT_EQ(k.Record().backup, k.Backups()[0].stem);
    // Ended with no backup of its own, the operation changes nothing but prunes.
    k.End("", OperationState::Failed);
    EXPECT_EQ(k.Record().state, OperationState::Started);

    // A recovery's own backups, new or taken again, leave the record open.
    k.context.keepRecord = true;
    // With keepRecord on, the backup is made and the link names it, but the record goes on
    // pointing at the interrupted write.
    const std::string recovery = k.Save(Marked(k.f.Area(), 3), kBackupBeforeRestore);
    EXPECT_EQ(k.f.s.link.LastBackup(), recovery);
    EXPECT_EQ(k.Save(Marked(k.f.Area(), 3), kBackupBeforeRestore), recovery);
    EXPECT_EQ(k.Record().backup, k.Backups()[0].stem);
    EXPECT_EQ(k.Record().operation, kBackupBeforeWrite);
    EXPECT_EQ(k.Record().state, OperationState::Started);
    // The recovery ends under the name of the backup in the record, not under that of its own
    // backup, and this closes the record.
    k.End(open, OperationState::Recovered);
    EXPECT_EQ(k.Record().state, OperationState::Recovered);
    EXPECT_FALSE(IsOpen(k.Record()));
}

TEST(BackupPruning, TheOldestGoesUnlessSomethingStillNeedsIt) {
    // Possible reasons to keep the oldest backup, one per round. Nothing and ClosedRecord are the
    // rounds in which it goes.
    enum class Spare { Nothing, Kept, LastBackup, OpenRecord, VerifiedSets, ClosedRecord };
    for (const Spare spare : {Spare::Nothing, Spare::Kept, Spare::LastBackup, Spare::OpenRecord,
                              Spare::VerifiedSets, Spare::ClosedRecord}) {
        SCOPED_TRACE(static_cast<int>(spare));
        Keeping k;
        ASSERT_TRUE(k.f.Read());
        k.f.bank.slots[0][24] = 140;
        test::PlainWrite(k.f);
        const std::string oldest = k.Save(k.f.Area());
        // The sets have to be there in each round, so that the verified note is what tells
        // VerifiedSets from Nothing.
        ASSERT_GT(k.Backups()[0].info.sets.value_or(0), 0u);
        if (spare == Spare::VerifiedSets) {
            k.End(oldest, OperationState::Verified);
        }
        std::vector<std::string> made;
        for (int i = 0; i < static_cast<int>(kBackupsKeptPerBoard); ++i) {
            // Together with the oldest these are one more than is kept, so exactly one backup has
            // to go.
            made.push_back(k.Save(Marked(k.Erased(), static_cast<uint8_t>(i))));
        }
        const OperationState state =
            spare == Spare::ClosedRecord ? OperationState::Verified : OperationState::Started;
        // The saves left the record naming the newest backup; here it is turned to the oldest.
        ASSERT_TRUE(WriteOperationRecord(
            k.Folder(), {kBackupBeforeWrite, "20261216T000000Z", k.Backups()[0].stem, state, ""}));
        const bool openOldest = spare == Spare::OpenRecord;
        if (!openOldest && spare != Spare::ClosedRecord) {
            // In these rounds no open record may spare the oldest, or the reason under test would
            // not stand alone.
            std::filesystem::remove(k.Folder() / kOperationRecordFile);
        }
        const std::string kept[] = {oldest};
        // The backup named here is itself spared, which is the LastBackup round. In the OpenRecord
        // and ClosedRecord rounds the record names another backup than this one, so End leaves its
        // state as written.
        k.End(spare == Spare::LastBackup ? oldest : made.back(), OperationState::Failed,
              spare == Spare::Kept ? std::span<const std::string>(kept)
                                   : std::span<const std::string>());

        const std::vector<std::string> names = k.Names();
        ASSERT_EQ(names.size(), kBackupsKeptPerBoard);
        if (spare == Spare::Nothing || spare == Spare::ClosedRecord) {
            EXPECT_EQ(names, made);
        } else {
            // The oldest stays and the next in age, made[0], goes in its place: a spared backup
            // counts towards the limit.
            EXPECT_EQ(names.front(), oldest);
            EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()),
                      std::vector<std::string>(made.begin() + 1, made.end()));
        }
    }
}

TEST(BackupPruning, AWriteNotReadBackDoesNotCountAsVerified) {
    Keeping k;
    ASSERT_TRUE(k.f.Read());
    k.f.bank.slots[0][24] = 140;
    test::PlainWrite(k.f);
    // Sets before a verified write, then other sets before one that was not read back.
    const std::string verified = k.Save(k.f.Area());
    k.End(verified, OperationState::Verified);
    // The mark changes eight bytes, or the first backup would be taken again. This one is newer
    // and has sets too, so if NotVerified passed for a success, it would be kept in place of the
    // verified one.
    const std::string unverified = k.Save(Marked(k.f.Area(), 0x77));
    k.End(unverified, OperationState::NotVerified);
    ASSERT_GT(k.Backups()[1].info.sets.value_or(0), 0u);
    std::string last;
    for (int i = 0; i < static_cast<int>(kBackupsKeptPerBoard); ++i) {
        // With the two above, these are two more than is kept: the unverified backup goes, and the
        // first of these.
        last = k.Save(Marked(k.Erased(), static_cast<uint8_t>(i)));
    }
    k.End(last, OperationState::Failed);
    const std::vector<std::string> names = k.Names();
    ASSERT_EQ(names.size(), kBackupsKeptPerBoard);
    // The newest sets followed by a verified success stay; the unverified ones go first.
    EXPECT_EQ(names.front(), verified);
    EXPECT_EQ(std::count(names.begin(), names.end(), unverified), 0);
}

TEST(BackupPruning, OnlyFilesOfTheProgramsBackupsGo) {
    Keeping k;
    const std::string first = k.Save(Marked(k.Erased(), 0xEE));
    // A user's own files in the board's folder, some with the extensions of a backup, one with a
    // name close to a backup's, and the old-style name of a second backup in the same second.
    const std::vector<std::string> own = {"myprofile.dat", "notes.info", "flight.area",
                                          "20261216T000000Z-mine.dat",
                                          "2026121xT000000Z-write.dat"};
    for (const std::string& name : own) {
        test::WriteFileBytes(k.Folder() / name, {1, 2, 3});
    }
    // A program's name is a time, perhaps a dot and a number, then '-' and a known operation. A
    // dot without its number, "mine" as the operation or a missing time makes it a user's file.
    EXPECT_TRUE(IsProgramBackupName("20261216T000000Z-write"));
    EXPECT_TRUE(IsProgramBackupName("20261216T000000Z.02-clear-binding"));
    EXPECT_FALSE(IsProgramBackupName("20261216T000000Z.-write"));
    EXPECT_FALSE(IsProgramBackupName("20261216T000000Z-mine"));
    EXPECT_FALSE(IsProgramBackupName("myprofile"));
    std::string last;
    for (int i = 0; i < static_cast<int>(kBackupsKeptPerBoard); ++i) {
        last = k.Save(Marked(k.Erased(), static_cast<uint8_t>(i)));
    }
    k.End(last, OperationState::Verified);
    for (const std::string& name : own) {
        EXPECT_TRUE(std::filesystem::exists(k.Folder() / name)) << name;
    }
    // The user's files neither go nor count: fifty of the program's backups are left.
    size_t programs = 0;
    for (const BackupEntry& entry : k.Backups()) {
        // Filtered by name, so the count holds whether or not the listing takes in the user's
        // files.
        programs += IsProgramBackupName(entry.stem) ? 1 : 0;
    }
    EXPECT_EQ(programs, kBackupsKeptPerBoard);
    const std::vector<std::string> names = k.Names();
    // The program's oldest backup is gone, which shows that pruning did run while the user's files
    // were there.
    EXPECT_EQ(std::count(names.begin(), names.end(), first), 0);
}

}  // namespace
}  // namespace zelvo
