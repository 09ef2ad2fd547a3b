/*
 * Checks the plain text behind a backup: the folder name made from a board's serial, the time
 * stamp, and the key=value texts of a backup's info and an operation's record. No board or folder
 * takes part, just strings and structs. Both formats are tested alike: a filled struct is
 * formatted, compared with the exact text and parsed back. Then good text is spoiled, mostly by
 * one added line, so that a refusal comes from that line.
 */
#include "backup/backup_files.h"
#include "backup/operation_record.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace zelvo {
namespace {

TEST(BackupFolderName, KeepsSafeCharactersAndReplacesTheRest) {
    // A serial that had to be changed gets '-' and eight hex digits behind the changed name.
    const struct {
        std::string serial;
        std::string folder;
        bool changed;
    } cases[] = {
        {"RZV000001002A01", "RZV000001002A01", false},
        {"CONSOLE", "CONSOLE", false},
        {"v1.2", "v1.2", false},
        {"", "unknown", true},
        {"a/b\\c:d*e", "a_b_c_d_e", true},
        {"..", "__", true},
        {".hidden.v2", "_hidden.v2", true},
        {"x y\n", "x_y_", true},
        {"con", "_con", true},
        {"COM1.x", "_COM1.x", true},
        {std::string(100, 'A'), std::string(64, 'A'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        const std::string name = BackupFolderName(c.serial);
        if (!c.changed) {
            EXPECT_EQ(name, c.folder);
            continue;
        }
        // Nine more than the changed name: the '-' and eight digits. The hundred 'A's are cut to
        // 64, so that folder name has 73 characters.
        ASSERT_EQ(name.size(), c.folder.size() + 9) << name;
        EXPECT_EQ(name.substr(0, c.folder.size() + 1), c.folder + "-");
        // The search starts behind the '-', and npos means that all eight are lower-case hex
        // digits.
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", c.folder.size() + 1),
                  std::string::npos)
            << name;
    }
}

// Each group holds serials that replacing or cutting alone could bring together: "RZV:001" and
// "RZV*001" both turn into "RZV_001", which is also a serial of its own. Two boards sharing a
// folder would mix their backups, so the set must be as large as the group.
TEST(BackupFolderName, SerialsThatDifferOnlyWhereTheNameChangesKeepTheirOwnFolders) {
    const std::string long64(64, 'B');
    const std::vector<std::vector<std::string>> groups = {
        {"RZV:001", "RZV*001", "RZV?001", "RZV_001", "RZV/001"},
        {long64 + "1", long64 + "2", long64},
        {"", "unknown"},
        {"con", "_con"},
        {"a.", "a_"},
    };
    for (const std::vector<std::string>& serials : groups) {
        std::set<std::string> names;
        for (const std::string& serial : serials) {
            names.insert(BackupFolderName(serial));
        }
        EXPECT_EQ(names.size(), serials.size()) << serials[0];
    }
}

TEST(BackupTimeText, IsUtcToTheSecond) {
    using namespace std::chrono;
    const sys_days day = year{2026} / December / 16;
    // The 999 ms are cut off, not rounded up to 101501.
    EXPECT_EQ(BackupTimeText(day + hours{10} + minutes{15} + seconds{0} + milliseconds{999}),
              "20261216T101500Z");
    // Month, day and the zero minutes are padded to two digits, so the texts sort in order of
    // time.
    EXPECT_EQ(BackupTimeText(sys_days{year{1999} / January / 2} + hours{23} + seconds{59}),
              "19990102T230059Z");
}

TEST(BackupInfo, RoundTripsAndRefusesWhatIsNoInfo) {
    BackupInfo info;
    info.operation = kBackupBeforeTotalClear;
    info.time = "20261216T101500Z";
    info.boardType = 'U';
    // Left as it is, the line break would start a line "X=1" of its own in the file. It is written
    // as '?', while the '=' stays, so a line has to be split at its first '='.
    info.serial = "UZV\nX=1";
    info.address = 0x7A00;
    info.size = 512;
    info.program = "1.0.17";
    const std::string text = FormatBackupInfo(info);
    EXPECT_EQ(text,
              "zelvo-config settings backup 1\noperation=total-clear\ntime=20261216T101500Z\n"
              "board-type=U\nserial=UZV?X=1\naddress=0x00007A00\nsize=512\nfirmware=\n"
              "program=1.0.17\n");
    const std::optional<BackupInfo> parsed = ParseBackupInfo(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->operation, info.operation);
    EXPECT_EQ(parsed->serial, "UZV?X=1");
    EXPECT_EQ(parsed->boardType, 'U');
    EXPECT_EQ(parsed->address, 0x7A00u);
    EXPECT_EQ(parsed->size, 512u);
    EXPECT_EQ(parsed->firmware, "");

    // Written by an older version: nothing to order or check it by.
    EXPECT_FALSE(parsed->sequence);
    EXPECT_FALSE(parsed->areaCrc32);
    EXPECT_FALSE(parsed->sets);
    EXPECT_FALSE(parsed->verified);

    info.sequence = 12;
    info.areaCrc32 = 0x0BF43926;
    info.sets = 7;
    info.verified = true;
    const std::string numbered = FormatBackupInfo(info);
    // The optional keys follow the older text, which stays as it was. The checksum keeps its
    // leading zero, eight digits in all.
    EXPECT_EQ(numbered, text + "sequence=12\narea-crc32=0BF43926\nsets=7\noutcome=verified\n");
    const std::optional<BackupInfo> again = ParseBackupInfo(numbered);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->sequence, 12u);
    EXPECT_EQ(again->areaCrc32, 0x0BF43926u);
    EXPECT_EQ(again->sets, 7u);
    EXPECT_TRUE(again->verified);
    // A value that does not read as its kind makes the file no info file; so does a character
    // the program never writes.
    for (const char* line :
         {"sequence=", "sequence=-1", "sequence=3x", "area-crc32=XYZ", "area-crc32=1FFFFFFFF",
          "sets=many", "address=", "address=0x", "address=0x7A00zz", "address=-0x10",
          "address=0x100000000", "size=", "size=-1", "size=512 bytes", "size= 512",
          "serial=UZV\x01", "firmware=1.0.9\r"}) {
        // The text is complete before the line is added, so a bad value is refused even where a
        // good one for the same key came earlier. 0x100000000 and 1FFFFFFFF are each one digit too
        // long for 32 bits.
        EXPECT_FALSE(ParseBackupInfo(text + line + "\n")) << line;
    }
    // The address as older versions and people write it.
    for (const char* line : {"address=7a00", "address=0X7A00", "address=0x7a00"}) {
        const std::optional<BackupInfo> read = ParseBackupInfo(text + line + "\n");
        ASSERT_TRUE(read) << line;
        EXPECT_EQ(read->address, 0x7A00u) << line;
    }

    // Refused for the missing first line, then for the missing size, then for having nothing at
    // all.
    EXPECT_FALSE(ParseBackupInfo("operation=write\nboard-type=U\naddress=0\nsize=1\n"));
    EXPECT_FALSE(ParseBackupInfo("zelvo-config settings backup 1\nboard-type=U\naddress=0\n"));
    EXPECT_FALSE(ParseBackupInfo(""));
}

TEST(OperationRecord, RoundTripsAndRefusesWhatIsNoRecord) {
    // The third value names the backup without folder or extension; the paths further down are
    // refused in its place.
    const OperationRecord record{kBackupBeforeWrite, "20261216T101500Z", "20261216T101500Z-write",
                                 OperationState::Failed, "20261216T101502Z"};
    const std::string text = FormatOperationRecord(record);
    EXPECT_EQ(text,
              "zelvo-config operation record 1\noperation=write\nstarted=20261216T101500Z\n"
              "backup=20261216T101500Z-write\nstate=failed\nfinished=20261216T101502Z\n");
    const std::optional<OperationRecord> read = ParseOperationRecord(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->operation, record.operation);
    EXPECT_EQ(read->started, record.started);
    EXPECT_EQ(read->backup, record.backup);
    EXPECT_EQ(read->state, record.state);
    EXPECT_EQ(read->finished, record.finished);

    // No state it knows, no backup, a backup outside the board's folder, or a character the
    // program never writes (a record a program wrote back would not say the same).
    for (const char* line :
         {"backup=", "backup=20261216T101500Z\x01-write", "operation=write\r", "backup=..",
          "backup=../OTHER/20261216T101500Z-write", "backup=C:\\20261216T101500Z-write",
          "backup=/tmp/20261216T101500Z-write"}) {
        EXPECT_FALSE(ParseOperationRecord(text + line + "\n")) << line;
    }
    std::string unknownState = text;
    // "failed" stands once in the text, in the state line, and gives way to a word that is no
    // state.
    unknownState.replace(unknownState.find("failed"), 6, "done");
    EXPECT_FALSE(ParseOperationRecord(unknownState));
    // Everything but the first line, which says what kind of file it is.
    EXPECT_FALSE(ParseOperationRecord(text.substr(text.find('\n') + 1)));
}

}  // namespace
}  // namespace zelvo
