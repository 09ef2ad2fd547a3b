/*
 * Tests profile files from their raw bytes up to the save and open commands with their dialogs. A
 * file is a 48-byte header followed by 80-byte records, one for a single set or seven for all
 * sets. Saving asks for a name, and for leave to overwrite, before it writes. Opening asks for a
 * name, reads and parses the file, and asks again before it fills the bank. The prompts are
 * scripted, so a test queues the file name and the answers before the call and reads the history
 * afterwards. Recorded control calls show whether a refused open touched the screen.
 */
#include "settings/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "devicelink/board_identity.h"
#include "platform/byte_order.h"
#include "settings/profile_file_format.h"
#include "settings/profile_sets.h"
#include "settings/recording_controls.h"
#include "support/board_with_serial.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::ReadFileBytes;
using test::RecordingControls;
using test::TempDir;
using test::WriteFileBytes;
using Kind = ScriptedPrompts::Kind;

constexpr const char* kAllSetsQuestion =
    "All profile settings on screen will be overwritten\n\nAre you sure?";
constexpr const char* kSetOneQuestion = "Set#1 on screen will be overwritten\n\nAre you sure?";

BoardIdentity Board(const std::string& serial) {
    return BoardWithSerial(serial);
}

// Only the last three numbers reach the file, as the text "2.5.7". The first is left out.
const FirmwareVersion kVersion{2, 2, 5, 7};

// A bank whose pages are prepared, as the main window's set-up leaves it.
struct Fixture {
    // Preparing the pages records control calls of its own. They are cleared so that a test sees
    // just what the save or open did.
    Fixture() {
        for (int set = 0; set < kProfileSetCount; ++set) {
            PrepareProfileSet(bank, set, controls);
        }
        controls.calls.clear();
        controls.refreshes.clear();
    }
    // Distinct values in every set, Set #1 holding a camera device the load must override.
    void FillSets(uint16_t base) {
        // Slot 24 counts up from the base and slot 26 from base + 50. With base 100, Set #3 (index
        // 2) holds 102 and 152. The two ranges do not meet, so a record loaded into the wrong set
        // or slot gives a wrong number.
        for (int set = 0; set < kProfileSetCount; ++set) {
            SettingSlots& s = bank.slots[set];
            s[0] = 16385;  // "Canon PowerShot (Common)"
            s[2] = 1;
            s[5] = 16;
            s[6] = 56;
            s[24] = static_cast<uint16_t>(base + set);
            s[26] = static_cast<uint16_t>(base + 50 + set);
            s[38] = 5;
        }
    }
    // Give the name with its extension. The returned path is built from the name as passed, while
    // the save itself adds ".dat" to a name without one.
    std::filesystem::path Save(const std::string& name, BoardVersionSource version = {}) {
        prompts.QueueFile((dir / name).string());
        EXPECT_EQ(SaveProfileFile(bank, board, version, prompts), ProfileFileOutcome::Saved);
        return dir / name;
    }
    // Queues the file name only. When the open is expected to ask its question, the caller must
    // queue the answer first.
    ProfileFileOutcome Open(const std::filesystem::path& path) {
        prompts.QueueFile(path.string());
        return OpenProfileFile(bank, controls, prompts);
    }

    TempDir dir;
    ProfileBank bank;
    RecordingControls controls;
    ScriptedPrompts prompts;
    // Header() builds from the same serial number, so saved files can be compared with its bytes.
    BoardIdentity board = Board("R0000000001");
};

// Returns the header as a vector, so tests can append records to it, cut it short or spoil a byte.
std::vector<uint8_t> Header(uint8_t type, const std::optional<FirmwareVersion>& version) {
    const auto bytes = ProfileFileHeader::Make(type, Board("R0000000001"), version).ToBytes();
    return {bytes.begin(), bytes.end()};
}

TEST(ProfileFileHeader, BytesAreMagicTypeSerialAndVersionText) {
    // 21 characters: only the first 16 code units fit.
    const BoardIdentity board = Board("RZV0000010031A1234567");
    // Texts follow from the version numbers: {0, 10, 0, 123} becomes "10.0.123". The full text
    // "65535.65535.65535" has 17 characters and loses the last six.
    const struct {
        std::optional<FirmwareVersion> version;
        std::string text;
    } cases[] = {
        {kVersion, "2.5.7"},
        {FirmwareVersion{0, 10, 0, 123}, "10.0.123"},
        {FirmwareVersion{0, 65535, 65535, 65535}, "65535.65535"},  // cut to 11 characters
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto bytes = ProfileFileHeader::Make(kProfileFileAllSets, board, c.version).ToBytes();
        // The start of the 48 bytes: two magic letters, the type character and a zero. The serial
        // takes the next 32 bytes and the version text the last 12.
        std::vector<uint8_t> expected = {'V', 'X', '0', 0};
        // Each serial character is a 16-bit unit with its low byte first, so a plain letter is
        // followed by a zero byte.
        for (const char ch : std::string("RZV0000010031A12")) {
            expected.push_back(static_cast<uint8_t>(ch));
            expected.push_back(0);
        }
        // Filled with zeros first, so a short text is padded. The longest text takes 11 of the 12
        // bytes, which leaves a closing zero.
        std::vector<uint8_t> version(12, 0);
        std::copy(c.text.begin(), c.text.end(), version.begin());
        expected.insert(expected.end(), version.begin(), version.end());
        ASSERT_EQ(bytes.size(), 48u);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected) << c.text;

        const auto parsed = ProfileFileHeader::FromBytes(bytes);
        ASSERT_TRUE(parsed);
        EXPECT_TRUE(parsed->HasMagic());
        // Reading back gives the 16 characters that were stored. What was cut off on writing is
        // lost.
        EXPECT_EQ(parsed->SerialText(), "RZV0000010031A12");
        EXPECT_EQ(parsed->VersionText(), c.text);
    }
    // One byte short of a header gives no result, even before the magic is considered.
    EXPECT_FALSE(ProfileFileHeader::FromBytes(std::vector<uint8_t>(47, 0)));
}

TEST(ParseProfileFile, TypeDecidesTheRecordsAndOnlyCompleteOnesCount) {
    const std::vector<uint8_t> record(80, 0x11);
    // Records are counted by whole 80-byte pieces: 250 bytes hold three and leave 10 over, so the
    // all-sets file is incomplete. A single-set file needs just its one record. An unknown type
    // still parses, with no records, and counts as complete because nothing is expected of it.
    const struct {
        uint8_t type;
        size_t dataBytes;
        ProfileFileKind kind;
        size_t records;
        bool complete;
    } cases[] = {
        {'1', 80, ProfileFileKind::OneSet, 1, true},
        {'1', 560, ProfileFileKind::OneSet, 1, true},  // bytes past the record are not looked at
        {'1', 79, ProfileFileKind::OneSet, 0, false},
        {'0', 560, ProfileFileKind::AllSets, 7, true},
        {'0', 250, ProfileFileKind::AllSets, 3, false},
        {'A', 560, ProfileFileKind::Unknown, 0, true},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = Header(c.type, kVersion);
        // The header stays as built, and the bytes added behind it take the same filler as the
        // reference record.
        file.resize(48 + c.dataBytes, 0x11);
        const auto parsed = ParseProfileFile(file);
        ASSERT_TRUE(parsed) << c.type << c.dataBytes;
        EXPECT_EQ(parsed->kind, c.kind) << c.type << c.dataBytes;
        EXPECT_EQ(parsed->records.size(), c.records) << c.type << c.dataBytes;
        EXPECT_EQ(parsed->Complete(), c.complete) << c.type << c.dataBytes;
        for (const ProfileSet& set : parsed->records) {
            EXPECT_TRUE(std::equal(set.bytes.begin(), set.bytes.end(), record.begin()));
        }
    }
    std::vector<uint8_t> wrongMagic = Header('1', kVersion);
    wrongMagic[1] = 'Y';
    // Long enough for a header and a full record, so the wrong magic is the one reason left to
    // refuse it.
    wrongMagic.resize(128);
    EXPECT_FALSE(ParseProfileFile(wrongMagic));
    const std::vector<uint8_t> header = Header('1', kVersion);
    EXPECT_FALSE(ParseProfileFile(std::span(header).first(47)));
}

TEST(BuildProfileFile, AllSetsFromASingleSetBoardAreZeroPastSetOne) {
    Fixture f;
    f.FillSets(150);
    // The serial number passed here belongs to a board with a single set. The file keeps the full
    // all-sets length, but just the first record is filled.
    const std::vector<uint8_t> file = BuildAllSetsProfileFile(f.bank, Board("U00001"), kVersion);
    ASSERT_EQ(file.size(), 48u + 560u);
    EXPECT_EQ(file[2], '0');
    // Slot 24 is stored at offset 42 of its record, low byte first, and the record itself begins
    // after the 48 header bytes.
    EXPECT_EQ(GetLe16(file, 48 + 42), 150);  // Set #1's lock position
    EXPECT_TRUE(std::all_of(file.begin() + 48 + 80, file.end(), [](uint8_t b) { return b == 0; }));
    // Set indexes run from 0 to 6, so 7 names no set and the builder returns an empty file.
    EXPECT_TRUE(BuildOneSetProfileFile(f.bank, f.board, 7, kVersion).empty());
}

TEST(SaveProfileFile, WritesHeaderAndTheShownSetByteExact) {
    Fixture f;
    f.FillSets(150);
    f.bank.slots[0][kSlotDefaultProfile] = 3;
    f.bank.slots[0][kSlotServoUnitFlag] = kServoUnitDegrees;
    // A name typed without extension gets ".dat".
    f.prompts.QueueFile((f.dir / "mine").string());
    // The version is passed as a callable, so the save asks for it when it builds the header.
    ASSERT_EQ(SaveProfileFile(
                  f.bank, f.board, [] { return kVersion; }, f.prompts),
              ProfileFileOutcome::Saved);

    const FileDialogSpec& dialog = f.prompts.LastFileDialog();
    EXPECT_EQ(dialog.title, "Save a Set#1 to File");
    EXPECT_EQ(dialog.filterName, "Profile");
    EXPECT_EQ(dialog.filterPattern, "*.dat");
    EXPECT_EQ(dialog.initialName, "");
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(test::ListTree(f.dir.Path()), std::vector<std::string>{"mine.dat"});

    const std::vector<uint8_t> file = ReadFileBytes(f.dir / "mine.dat");
    // The 48-byte header and one 80-byte record.
    ASSERT_EQ(file.size(), 128u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 48), Header('1', kVersion));
    const std::vector<uint8_t> record(file.begin() + 48, file.end());
    EXPECT_EQ(record[0], 0x00);
    EXPECT_EQ(record[1], 0x13);
    EXPECT_EQ(GetLe16(record, 4), 16385);
    // This value was not put into the slots: slot 0 holds the device id 16385, and the code is
    // looked up in the device list.
    EXPECT_EQ(GetLe16(record, 10), 0xC003);  // the device code of its row
    EXPECT_EQ(GetLe16(record, 16), 56);
    EXPECT_EQ(GetLe16(record, 42), 150);
    // Slot 26 of Set #1 was filled with 150 + 50 + 0.
    EXPECT_EQ(GetLe16(record, 56), 200);
    EXPECT_EQ(record[54], 5);
    // The save also brings the bank's own record up to date from the slots, so the file and the
    // bank must agree byte for byte.
    EXPECT_TRUE(std::equal(record.begin(), record.end(), f.bank.records[0].bytes.begin()));
}

TEST(SaveProfileFile, UnreadableVersionLeavesItsFieldZero) {
    Fixture f;
    // The two ways to have no version: a source that is called and returns nothing, and no source
    // at all. Both must give a header with an empty version field and a save that still succeeds.
    for (const BoardVersionSource& source :
         {BoardVersionSource([] { return std::optional<FirmwareVersion>(); }),
          BoardVersionSource()}) {
        const std::vector<uint8_t> file = ReadFileBytes(f.Save("v.dat", source));
        ASSERT_EQ(file.size(), 128u);
        EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 48), Header('1', std::nullopt));
        EXPECT_EQ(file[4], 'R');  // the serial number is written all the same
        // The next round uses the same name. A file left here would bring up the overwrite
        // question, and with no answer queued the save would be declined.
        std::filesystem::remove(f.dir / "v.dat");
    }
}

TEST(SaveProfileFile, OverwriteQuestionDecidesAndNoLeavesTheFileUntouched) {
    Fixture f;
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    const std::filesystem::path path = f.dir / "set.dat";

    WriteFileBytes(path, old);
    f.prompts.QueueFile(path.string());
    f.prompts.QueueAnswer(false);
    EXPECT_EQ(SaveProfileFile(f.bank, f.board, {}, f.prompts), ProfileFileOutcome::Declined);
    // The file dialog is the first entry in the history, so the question is the second.
    ASSERT_EQ(f.prompts.History().size(), 2u);
    EXPECT_EQ(f.prompts.History()[1].kind, Kind::Question);
    EXPECT_EQ(f.prompts.History()[1].text, "Profile file already exist. Overwrite?");
    EXPECT_EQ(f.prompts.History()[1].caption, "File exist");
    EXPECT_EQ(ReadFileBytes(path), old);

    f.prompts.QueueFile(path.string());
    f.prompts.QueueAnswer(true);
    EXPECT_EQ(SaveProfileFile(f.bank, f.board, {}, f.prompts), ProfileFileOutcome::Saved);
    EXPECT_EQ(ReadFileBytes(path).size(), 128u);

    // A new name is not asked about; a cancelled dialog does nothing.
    f.prompts.ClearHistory();
    f.prompts.QueueFile((f.dir / "new.dat").string());
    EXPECT_EQ(SaveProfileFile(f.bank, f.board, {}, f.prompts), ProfileFileOutcome::Saved);
    // One entry, the dialog itself, proves that no overwrite question was asked for the new name.
    EXPECT_EQ(f.prompts.History().size(), 1u);
    // No file name is queued any more, which the scripted dialog treats as a cancel.
    EXPECT_EQ(SaveProfileFile(f.bank, f.board, {}, f.prompts), ProfileFileOutcome::Cancelled);
}

TEST(SaveProfileFile, WhatCannotBeReplacedIsRefusedWithANoticeBeforeAnyQuestion) {
    Fixture f;
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    std::filesystem::create_directory(f.dir / "folder.dat");
    // Opening a pipe for writing can wait for a reader that never comes, so it has to be
    // recognised by its file type and not by trying to open it.
    ASSERT_EQ(::mkfifo((f.dir / "fifo.dat").c_str(), 0600), 0);
    WriteFileBytes(f.dir / "locked.dat", old);
    ::chmod((f.dir / "locked.dat").c_str(), 0444);
    // Taken before the loop and compared after it, so a temporary file left by one of the refusals
    // would show.
    const std::vector<std::string> before = test::ListTree(f.dir.Path());
    const struct {
        const char* name;
        std::string reason;
    } cases[] = {
        {"folder.dat", "Is a directory"},
        {"fifo.dat", "Not a regular file"},
        // Root may write anything; a file without write permission bits is refused all the same.
        {"locked.dat", ::geteuid() == 0 ? "File is read-only" : "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.prompts.ClearHistory();
        f.prompts.QueueFile((f.dir / c.name).string());
        // No answer is queued: an overwrite question would be answered No (Declined).
        EXPECT_EQ(SaveProfileFile(f.bank, f.board, {}, f.prompts), ProfileFileOutcome::WriteFailed);
        // The dialog and the notice. An overwrite question in between would make it three entries.
        ASSERT_EQ(f.prompts.History().size(), 2u);
        EXPECT_EQ(f.prompts.History()[1].kind, Kind::Notice);
        EXPECT_EQ(f.prompts.History()[1].text,
                  "Cannot write " + (f.dir / c.name).string() + ": " + c.reason);
        EXPECT_EQ(f.prompts.History()[1].caption, "File Error");
    }
    EXPECT_EQ(test::ListTree(f.dir.Path()), before);
    EXPECT_EQ(ReadFileBytes(f.dir / "locked.dat"), old);
}

TEST(SaveProfileFile, LinkTargetIsReplacedAndAFailedWriteKeepsTheOldFile) {
    Fixture f;
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    WriteFileBytes(f.dir / "real.dat", old);
    // The link target is relative and so is resolved from the folder the link lies in.
    std::filesystem::create_symlink("real.dat", f.dir / "link.dat");

    // The write fails half way: the user hears why and keeps the file they had.
    f.prompts.QueueFile((f.dir / "link.dat").string());
    f.prompts.QueueAnswer(true);
    // Declared outside the block so that the size limit ends before the checks and before the
    // second save, which has to succeed.
    ProfileFileOutcome outcome = ProfileFileOutcome::Saved;
    {
        // A single-set file has 128 bytes, so the limit of 64 stops the write after it has begun.
        const test::FileSizeLimit limit(64);
        outcome = SaveProfileFile(f.bank, f.board, {}, f.prompts);
    }
    EXPECT_EQ(outcome, ProfileFileOutcome::WriteFailed);
    // Dialog, overwrite question, then the notice. The failure comes after the user has already
    // said yes.
    ASSERT_EQ(f.prompts.History().size(), 3u);
    EXPECT_EQ(f.prompts.History()[1].text, "Profile file already exist. Overwrite?");
    EXPECT_EQ(f.prompts.History()[2].text,
              "Cannot write " + (f.dir / "link.dat").string() + ": File too large");
    EXPECT_EQ(f.prompts.History()[2].caption, "File Error");
    EXPECT_EQ(ReadFileBytes(f.dir / "real.dat"), old);
    // The listing also proves that the half-written temporary file was removed.
    EXPECT_EQ(test::ListTree(f.dir.Path()), (std::vector<std::string>{"link.dat", "real.dat"}));

    // Saved through the link: the link stays, the file it names is the new one.
    f.prompts.QueueFile((f.dir / "link.dat").string());
    f.prompts.QueueAnswer(true);
    EXPECT_EQ(SaveProfileFile(f.bank, f.board, {}, f.prompts), ProfileFileOutcome::Saved);
    // Renaming the new file over the name that was picked would turn the link into a plain file
    // and leave real.dat with its old content.
    EXPECT_TRUE(std::filesystem::is_symlink(f.dir / "link.dat"));
    EXPECT_EQ(ReadFileBytes(f.dir / "real.dat").size(), 128u);
}

TEST(OpenProfileFile, AllSetsFileWhileSetOneIsShownReplacesEverySet) {
    Fixture f;
    f.FillSets(100);
    const std::filesystem::path path = f.dir / "all.dat";
    // Written straight from the builder, because the save command tested above writes a single set
    // while a set page is shown.
    WriteFileBytes(path, BuildAllSetsProfileFile(f.bank, f.board, kVersion));
    Fixture g;  // a fresh program opens the file

    // Must be queued before the open, which asks its question during the call.
    g.prompts.QueueAnswer(true);
    EXPECT_EQ(g.Open(path), ProfileFileOutcome::Loaded);
    EXPECT_EQ(g.prompts.LastFileDialog().title, "Open a Profile(s) File");
    EXPECT_EQ(g.prompts.LastFileDialog().filterPattern, "*.dat");
    ASSERT_EQ(g.prompts.History().size(), 2u);
    EXPECT_EQ(g.prompts.History()[1].text, kAllSetsQuestion);
    EXPECT_EQ(g.prompts.History()[1].caption, "File->PC");

    // Set #1 is the parachute profile whatever the file holds.
    EXPECT_EQ(g.bank.slots[0][0], static_cast<uint16_t>(-3));
    EXPECT_EQ(g.bank.slots[0][2], 3);
    EXPECT_EQ(g.bank.slots[0][5], 104);
    for (int set = 0; set < kProfileSetCount; ++set) {
        // Holds for Set #1 too: the load replaces its device, slot 2 and mode but keeps the
        // positions from the file.
        EXPECT_EQ(g.bank.slots[set][24], 100 + set) << set;
        EXPECT_EQ(g.bank.slots[set][26], 150 + set) << set;
        // The other sets take the device and mode from their records unchanged.
        if (set > 0) {
            EXPECT_EQ(g.bank.slots[set][0], 16385) << set;
            EXPECT_EQ(g.bank.slots[set][5], 16) << set;
        }
    }
}

TEST(OpenProfileFile, OneRecordGoesIntoTheSetShown) {
    Fixture f;
    f.FillSets(100);
    // The shown set decides what is saved. Index 2 is Set #3, so three.dat carries 100 + 2 = 102
    // in slot 24.
    f.bank.shownSet = 2;
    const std::filesystem::path fromSetThree = f.Save("three.dat");
    const std::filesystem::path allSets = f.dir / "all.dat";
    WriteFileBytes(allSets, BuildAllSetsProfileFile(f.bank, f.board, kVersion));

    // The first case loads the record of Set #3 into Set #1 and expects 102. The second has all
    // seven records, but with Set #3 shown it takes the first one, so 100 is expected.
    const struct {
        std::filesystem::path file;
        int shown;
        const char* question;
        uint16_t lock;
    } cases[] = {
        {fromSetThree, 0, kSetOneQuestion, 102},
        // An all-sets file while Set #3 is shown puts the file's Set #1 there.
        {allSets, 2, "Set#3 on screen will be overwritten\n\nAre you sure?", 100},
    };
    for (const auto& c : cases) {
        Fixture g;
        g.bank.shownSet = c.shown;
        g.prompts.QueueAnswer(true);
        EXPECT_EQ(g.Open(c.file), ProfileFileOutcome::Loaded) << c.question;
        ASSERT_EQ(g.prompts.History().size(), 2u);
        EXPECT_EQ(g.prompts.History()[1].text, c.question);
        EXPECT_EQ(g.prompts.History()[1].caption, "File->PC");
        EXPECT_EQ(g.bank.slots[c.shown][24], c.lock) << c.question;
        // The remaining sets must still hold their untouched slots, even when the file had records
        // for them.
        for (int set = 0; set < kProfileSetCount; ++set) {
            if (set != c.shown) {
                EXPECT_EQ(g.bank.slots[set], SettingSlots{}) << set;
            }
        }
        // The forced profile depends on the set being filled and not on the one the record came
        // from. The record of Set #3 gets it when loaded into Set #1, while the record of Set #1
        // keeps its camera when loaded into Set #3.
        if (c.shown == 0) {
            EXPECT_EQ(g.bank.slots[0][0], static_cast<uint16_t>(-3));
            EXPECT_EQ(g.bank.slots[0][2], 3);
            EXPECT_EQ(g.bank.slots[0][5], 104);
        } else {
            EXPECT_EQ(g.bank.slots[c.shown][0], 16385);
        }
    }
}

TEST(OpenProfileFile, FilesThatAreNotProfileFilesAreRefused) {
    Fixture f;
    std::vector<uint8_t> wrongMagic = Header('0', kVersion);
    // The magic is compared with its case. The file is otherwise complete, so nothing else can
    // cause the refusal.
    wrongMagic[0] = 'v';
    wrongMagic.resize(48 + 560);
    std::vector<uint8_t> shortHeader = Header('0', kVersion);
    // The magic is right, but the header is one byte too short.
    shortHeader.resize(47);
    // The third file is empty. It can be read, so it counts as not being a profile file and not as
    // unreadable.
    for (const auto& bytes : {wrongMagic, shortHeader, std::vector<uint8_t>{}}) {
        Fixture g;
        WriteFileBytes(g.dir / "x.dat", bytes);
        EXPECT_EQ(g.Open(g.dir / "x.dat"), ProfileFileOutcome::NotProfileFile);
        ASSERT_EQ(g.prompts.History().size(), 2u);
        EXPECT_EQ(g.prompts.History()[1].kind, Kind::Notice);
        EXPECT_EQ(g.prompts.History()[1].text, "Not a Vantrix Profile file!");
        EXPECT_EQ(g.prompts.History()[1].caption, "File Error");
        // No recorded call means that the refusal came before the page was touched.
        EXPECT_TRUE(g.controls.calls.empty());
    }
}

TEST(OpenProfileFile, FilesThatCannotBeReadAreNamedWithTheReason) {
    Fixture f;
    std::filesystem::create_directory(f.dir / "folder.dat");
    ASSERT_EQ(::mkfifo((f.dir / "fifo.dat").c_str(), 0600), 0);
    WriteFileBytes(f.dir / "secret.dat", Header('1', kVersion));
    ::chmod((f.dir / "secret.dat").c_str(), 0);
    // The reason for the pipe begins in lower case here, unlike the one given when saving, because
    // reading and writing word it separately.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"missing.dat", "No such file or directory"},
        {"folder.dat", "Is a directory"},
        {"fifo.dat", "not a regular file"},
    };
    // Root reads every file; the command-line tests run this case as another user.
    if (::geteuid() != 0) {
        cases.emplace_back("secret.dat", "Permission denied");
    }
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        Fixture g;
        // Unreadable is kept apart from NotProfileFile, so the user learns whether the file or its
        // content is the problem.
        EXPECT_EQ(g.Open(f.dir / name), ProfileFileOutcome::Unreadable);
        ASSERT_EQ(g.prompts.History().size(), 2u);
        EXPECT_EQ(g.prompts.History()[1].kind, Kind::Notice);
        EXPECT_EQ(g.prompts.History()[1].text,
                  "Cannot read " + (f.dir / name).string() + ": " + reason);
        EXPECT_EQ(g.prompts.History()[1].caption, "File Error");
        EXPECT_TRUE(g.controls.calls.empty());
    }
}

TEST(OpenProfileFile, SilentEndsLeaveTheBankAlone) {
    Fixture f;
    // The magic and the length are right, and only the type character is unknown. Such a file ends
    // the open without a notice.
    std::vector<uint8_t> unknownType = Header('2', kVersion);
    unknownType.resize(48 + 560, 0);
    WriteFileBytes(f.dir / "type2.dat", unknownType);
    std::vector<uint8_t> oneSet = Header('1', kVersion);
    oneSet.resize(48 + 80, 0);
    WriteFileBytes(f.dir / "one.dat", oneSet);

    // An answer is queued only where a question is expected. The shown value 7 is one past the
    // last set index, so a single record has no set to go into and the open ends after the dialog.
    const struct {
        std::string file;
        int shown;
        std::optional<bool> answer;
        ProfileFileOutcome outcome;
        size_t asked;  // the dialog included
    } cases[] = {
        {"type2.dat", 0, std::nullopt, ProfileFileOutcome::Ignored, 1},
        {"one.dat", 7, std::nullopt, ProfileFileOutcome::Ignored, 1},  // no set page shown
        {"one.dat", 0, false, ProfileFileOutcome::Declined, 2},
    };
    for (const auto& c : cases) {
        Fixture g;
        g.bank.shownSet = c.shown;
        if (c.answer) {
            g.prompts.QueueAnswer(*c.answer);
        }
        EXPECT_EQ(g.Open(f.dir / c.file), c.outcome) << c.file;
        // Tells a silent end from one with a notice or question, since each of those would add an
        // entry.
        EXPECT_EQ(g.prompts.History().size(), c.asked) << c.file;
        EXPECT_TRUE(g.controls.calls.empty()) << c.file;
    }
    // With no file name queued, the dialog counts as cancelled.
    Fixture g;
    EXPECT_EQ(OpenProfileFile(g.bank, g.controls, g.prompts), ProfileFileOutcome::Cancelled);
}

TEST(OpenProfileFile, ShortFilesLoadOnlyCompleteRecords) {
    Fixture f;
    f.FillSets(100);
    std::vector<uint8_t> allSets = BuildAllSetsProfileFile(f.bank, f.board, kVersion);

    Fixture g;
    // Old values start at 200 and those in the file at 100, so each slot shows whether its set was
    // loaded.
    g.FillSets(200);  // what the sets hold before the open
    // A copy of the whole slot array, so a partly applied fourth record would show in slots other
    // than 24 as well.
    const SettingSlots setFourBefore = g.bank.slots[3];
    // Three full records and 40 bytes, half of the fourth. Sets #1 to #3 load and the half record
    // is dropped.
    WriteFileBytes(g.dir / "short.dat",
                   std::vector<uint8_t>(allSets.begin(), allSets.begin() + 48 + 3 * 80 + 40));
    g.prompts.QueueAnswer(true);
    // A result of its own, so the caller can tell a partial load from a full one.
    EXPECT_EQ(g.Open(g.dir / "short.dat"), ProfileFileOutcome::LoadedPart);
    for (int set = 0; set < 3; ++set) {
        EXPECT_EQ(g.bank.slots[set][24], 100 + set) << set;
    }
    for (int set = 3; set < kProfileSetCount; ++set) {
        EXPECT_EQ(g.bank.slots[set][24], 200 + set) << set;
    }
    EXPECT_EQ(g.bank.slots[3], setFourBefore);
    // Sets #4..#7 were not touched at all.
    for (const auto& refresh : g.controls.refreshes) {
        // Refreshes are recorded with their set index, so the last set loaded is 2.
        EXPECT_LT(refresh.set, 3);
    }
    // The last loaded set is prepared exactly once, and the set of the incomplete record not at
    // all.
    EXPECT_EQ(std::count(g.controls.calls.begin(), g.controls.calls.end(), "PrepareSetPage 2"), 1);
    EXPECT_EQ(std::count(g.controls.calls.begin(), g.controls.calls.end(), "PrepareSetPage 3"), 0);
}

TEST(OpenProfileFile, FilesTooShortForOneRecordAreRefusedBeforeAnyQuestion) {
    Fixture f;
    std::vector<uint8_t> allSets = Header('0', kVersion);
    // One byte short of the first record. The header alone is valid, so the refusal must come from
    // the record count.
    allSets.resize(48 + 79, 0x11);
    WriteFileBytes(f.dir / "all.dat", allSets);
    std::vector<uint8_t> oneSet = Header('1', kVersion);
    oneSet.resize(48 + 79, 0x11);
    WriteFileBytes(f.dir / "one.dat", oneSet);
    WriteFileBytes(f.dir / "bare.dat", Header('1', kVersion));

    const struct {
        const char* file;
        // The all-sets file is tried with Set #1 shown and with another set shown, because the
        // open treats the two differently.
        int shown;
    } cases[] = {{"all.dat", 0}, {"all.dat", 1}, {"one.dat", 0}, {"bare.dat", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " shown " + std::to_string(c.shown));
        Fixture g;
        g.bank.shownSet = c.shown;
        // Yes to everything: if the open did ask, it would go on to load and the outcome would
        // differ. The history length then confirms that there was just the dialog and the notice.
        g.prompts.SetDefaultAnswer(true);
        EXPECT_EQ(g.Open(f.dir / c.file), ProfileFileOutcome::NotProfileFile);
        ASSERT_EQ(g.prompts.History().size(), 2u);
        EXPECT_EQ(g.prompts.History()[1].kind, Kind::Notice);
        EXPECT_EQ(g.prompts.History()[1].text, "Not a Vantrix Profile file!");
        EXPECT_EQ(g.prompts.History()[1].caption, "File Error");
        EXPECT_TRUE(g.controls.calls.empty());
    }
}

TEST(ChosenProfilePath, ANameWithoutExtensionGetsDatUnlessOpeningAFileOfThatName) {
    TempDir dir;
    // The one file that exists in this test, so "set1" has nothing to match when opening and gets
    // the extension.
    WriteFileBytes(dir / "plain", {1});
    // The dot in the folder name must not be taken for an extension of the file inside it.
    std::filesystem::create_directory(dir / "u.d");
    const struct {
        std::string chosen;
        ProfileFileUse use;
        std::string expected;
    } cases[] = {
        {"set1", ProfileFileUse::Save, "set1.dat"},
        {"set1", ProfileFileUse::Open, "set1.dat"},
        {"set1.dat", ProfileFileUse::Save, "set1.dat"},
        {"set1.bak", ProfileFileUse::Save, "set1.bak"},
        {"set1.bak", ProfileFileUse::Open, "set1.bak"},
        {"u.d/set1", ProfileFileUse::Save, "u.d/set1.dat"},
        // An existing file picked as it is opens as it is; saving to it gets the extension.
        {"plain", ProfileFileUse::Open, "plain"},
        {"plain", ProfileFileUse::Save, "plain.dat"},
    };
    for (const auto& c : cases) {
        // The choice is joined to the temporary folder because the open rule looks for an existing
        // file of that name.
        EXPECT_EQ(ChosenProfilePath(dir / c.chosen, c.use), dir / c.expected)
            << c.chosen << (c.use == ProfileFileUse::Open ? " open" : " save");
    }
}

TEST(OpenProfileFile, TheDatRuleComesBeforeTheFileIsLookedFor) {
    Fixture f;
    f.FillSets(100);
    // Both names get the same content, so the way the name is resolved is the one thing that
    // differs.
    const std::vector<uint8_t> file =
        BuildOneSetProfileFile(f.bank, f.board, 0, std::optional<FirmwareVersion>(kVersion));
    WriteFileBytes(f.dir / "plain", file);
    WriteFileBytes(f.dir / "named.dat", file);

    // A file without an extension, picked as it is; a name typed without the extension of the
    // file it stands for.
    for (const char* chosen : {"plain", "named"}) {
        // "plain" exists and is opened as it is. "named" does not exist, so it becomes
        // "named.dat", which does.
        SCOPED_TRACE(chosen);
        Fixture g;
        g.prompts.QueueAnswer(true);
        EXPECT_EQ(g.Open(f.dir / chosen), ProfileFileOutcome::Loaded);
        // The lock position of Set #1 from the file, which proves that the open reached the right
        // content.
        EXPECT_EQ(g.bank.slots[0][24], 100);
    }
    // A name that stands for no file is reported as the file it stands for.
    Fixture g;
    // Neither "gone" nor "gone.dat" exists. The extension is added before the read, so the notice
    // names the file that was really looked for.
    EXPECT_EQ(g.Open(f.dir / "gone"), ProfileFileOutcome::Unreadable);
    ASSERT_EQ(g.prompts.History().size(), 2u);
    EXPECT_EQ(g.prompts.History()[1].text,
              "Cannot read " + (f.dir / "gone.dat").string() + ": No such file or directory");
}

}  // namespace
}  // namespace zelvo
