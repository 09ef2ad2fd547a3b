// Every value lands: apply refuses, before anything is written, a value that would not be stored
// as given, and a value the window's lists lack, stored on the board, survives set, apply of a
// dump and write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace zelvo::cli_values_land {
namespace {

using test::CliRun;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kBoard = "--simulate U --sim-state b.sim ";

// Runs zelvo-cli in `dir`, its automatic backups kept inside `dir` as well.
CliRun Cli(const test::TempDir& dir, const std::string& arguments, const std::string& input = "") {
    return test::RunProgram(dir, "zelvo-cli", arguments, input,
                            "env XDG_STATE_HOME=" + (dir / "state").string());
}

void WriteText(const test::TempDir& dir, const std::string& name, const std::string& text) {
    test::WriteFileBytes(dir / name, std::vector<uint8_t>(text.begin(), text.end()));
}

// The simulated board's settings area as its state file keeps it; `change` may alter it, and the
// state is then saved back.
std::vector<uint8_t> BoardArea(const test::TempDir& dir,
                               const std::function<void(sim::Board&)>& change = nullptr) {
    VirtualClock clock;
    sim::Board board(*sim::FindBoardPreset("U"), clock);
    std::string error;
    EXPECT_TRUE(sim::LoadBoardState(board, dir / "b.sim", &error)) << error;
    if (change) {
        change(board);
        EXPECT_TRUE(sim::SaveBoardState(board, dir / "b.sim", &error)) << error;
    }
    const sim::Memory& memory = board.GetMemory();
    return memory.ReadFlash(memory.Map().settingsAddress, memory.Map().settingsSize);
}

// Set #1's record in the area, found by the unlock position 30° (180, a word at offset 56) that
// the test gives it: the record's offset in the area.
constexpr uint16_t kUnlockMark = 180;
constexpr size_t kLockOffset = 42;
constexpr size_t kUnlockOffset = 56;
constexpr size_t kHoldTimeOffset = 16;

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::optional<size_t> RecordIn(const std::vector<uint8_t>& area) {
    std::optional<size_t> found;
    for (size_t at = 0; at + kUnlockOffset + 2 <= area.size(); ++at) {
        if (WordAt(area, at + kUnlockOffset) == kUnlockMark && area[at] == 0) {
            EXPECT_FALSE(found) << "the unlock mark is not unique";
            found = at;
        }
    }
    return found;
}

// The stored lock position of Set #1.
uint16_t StoredLock(const test::TempDir& dir) {
    const std::vector<uint8_t> area = BoardArea(dir);
    const std::optional<size_t> record = RecordIn(area);
    return record ? WordAt(area, *record + kLockOffset) : 0xFFFF;
}

// A board whose Set #1 holds the lock position 0x006B, in neither the degree nor the millisecond
// list, as another program may have stored it.
void BoardWithRawLock(const test::TempDir& dir) {
    const CliRun set =
        Cli(dir, std::string(kBoard) + "set --yes lock-position=-20 unlock-position=30");
    ASSERT_EQ(set.status, 0) << set.err;
    BoardArea(dir, [](sim::Board& board) {
        sim::Memory& memory = board.GetMemory();
        const uint32_t address = memory.Map().settingsAddress;
        std::vector<uint8_t> area = memory.ReadFlash(address, memory.Map().settingsSize);
        const std::optional<size_t> record = RecordIn(area);
        ASSERT_TRUE(record);
        area[*record + kLockOffset] = 0x6B;
        area[*record + kLockOffset + 1] = 0x00;
        ASSERT_TRUE(memory.PokeFlash(address, area));
    });
    ASSERT_EQ(StoredLock(dir), 0x006B);
}

TEST(CliKeptValue, ARawLockPositionSurvivesSetApplyOfADumpAndWrite) {
    test::TempDir dir;
    BoardWithRawLock(dir);
    const std::string board = kBoard;

    // Shown as it is stored, not as "None".
    const CliRun get = Cli(dir, board + "get lock-position");
    EXPECT_EQ(get.out, "lock-position=0x006B\n") << get.err;

    // An unrelated set, in either unit.
    const CliRun set = Cli(dir, board + "set --yes 'hold-time=2 secs'");
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(StoredLock(dir), 0x006B);
    const CliRun setMs = Cli(dir, board + "set --yes --units ms unlock-position=1.80");
    ASSERT_EQ(setMs.status, 0) << setMs.err;
    EXPECT_EQ(StoredLock(dir), 0x006B);

    // The dump says what the board holds, and applying it puts back the same bytes.
    const CliRun dump = Cli(dir, board + "dump");
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_THAT(dump.out, HasSubstr("\nlock-position=0x6b\n"));
    WriteText(dir, "dump.txt", dump.out);
    const std::vector<uint8_t> before = BoardArea(dir);
    const CliRun apply = Cli(dir, board + "apply dump.txt --yes");
    ASSERT_EQ(apply.status, 0) << apply.err;
    EXPECT_EQ(StoredLock(dir), 0x006B);
    const std::optional<size_t> record = RecordIn(before);
    ASSERT_TRUE(record);
    const std::vector<uint8_t> after = BoardArea(dir);
    ASSERT_EQ(RecordIn(after), record);
    EXPECT_TRUE(std::equal(before.begin() + *record, before.begin() + *record + 80,
                           after.begin() + *record));
    EXPECT_EQ(Cli(dir, board + "diff dump.txt").status, 0);

    // A profile file read from the board and written back.
    ASSERT_EQ(Cli(dir, board + "read -o u.dat").status, 0);
    const CliRun write = Cli(dir, board + "write u.dat --yes");
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(StoredLock(dir), 0x006B);

    // A value the user picks replaces it.
    ASSERT_EQ(Cli(dir, board + "set --yes lock-position=-20").status, 0);
    EXPECT_EQ(StoredLock(dir), 130);
}

struct Refused {
    const char* line;   // NAME=VALUE
    const char* error;  // what the refusal says after "t.txt: line 3: "
};

// One value for each of the 22 fields of a 'U' board's Set #1 that the text reader takes but
// that the write would not store as given: not offered by the field (a value a choice lacks, or
// any value of a choice the parachute profile leaves empty), or overwritten by the load and pack
// (the set number, the device code and the parachute profile's device, method and mode).
const Refused kRefused[] = {
    {"set-number=7",
     "set-number: '7' would not be written as given (it would read back as 0); "
     "allowed: 0"},
    {"default-profile=0x7", "default-profile: '0x7' is not offered; allowed: #1, #2,"},
    {"device-id=- Not Selected -",
     "device-id: '- Not Selected -' would not be written as given (it would read back as Any "
     "(Uses servo control only)); allowed: Any (Uses servo control only)"},
    {"device-code=7",
     "device-code: '7' would not be written as given (it would read back as 4); allowed: 4"},
    {"control-method=Servo:CH3",
     "control-method: 'Servo:CH3' would not be written as given (it would read back as "
     "Servo:CH2); allowed: Servo:CH2"},
    {"control-mode=0x7", "control-mode: '0x7' is not offered; allowed: "},
    {"iso-speed=7", "iso-speed: '7' is not offered; allowed: 0"},
    {"shooting-program=7", "shooting-program: '7' is not offered; allowed: 0"},
    {"hold-time=0x7", "hold-time: '0x7' is not offered; allowed: 1 sec, 2 secs,"},
    {"aperture=7", "aperture: '7' is not offered; allowed: 0"},
    {"focus-mode=7", "focus-mode: '7' is not offered; allowed: 0"},
    {"zoom=0x7", "zoom: '0x7' is not offered; allowed: Default,"},
    {"image-size=7", "image-size: '7' is not offered; allowed: 0"},
    {"image-quality=7", "image-quality: '7' is not offered; allowed: 0"},
    {"white-balance=7", "white-balance: '7' is not offered; allowed: 0"},
    {"ch1-position-1=0x7", "ch1-position-1: '0x7' is not offered; allowed: None, -140\u00B0,"},
    {"ch1-position-2=0x7", "ch1-position-2: '0x7' is not offered; allowed: None, -140\u00B0,"},
    {"lock-position=0x7fff", "lock-position: '0x7fff' is not offered; allowed: None, -140\u00B0,"},
    {"cutoff-voltage=0x7", "cutoff-voltage: '0x7' is not offered; allowed: None, 3.0 V,"},
    {"startup-delay=0x7", "startup-delay: '0x7' is not offered; allowed: None, 1 sec,"},
    {"ch1-mode=0x7", "ch1-mode: '0x7' is not offered; allowed: Not Used,"},
    {"unlock-position=0x7", "unlock-position: '0x7' is not offered; allowed: None, -140\u00B0,"},
};

TEST(CliApplyLands, AValueThatWouldNotLandIsRefusedWithItsLineAndNothingIsWritten) {
    test::TempDir dir;
    const std::string board = kBoard;
    ASSERT_EQ(Cli(dir, board + "info").status, 0);
    const std::vector<uint8_t> before = BoardArea(dir);
    for (const Refused& refused : kRefused) {
        SCOPED_TRACE(refused.line);
        WriteText(dir, "t.txt", std::string("[set 1]\n# one value\n") + refused.line + "\n");
        const CliRun run = Cli(dir, board + "apply t.txt --yes");
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, StartsWith(std::string("t.txt: line 3: ") + refused.error));
        EXPECT_THAT(run.err, HasSubstr("\nNothing was written\n"));
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(BoardArea(dir), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "state" / "zelvo-config" / "backups"));
}

TEST(CliApplyLands, OfferedValuesLandAndTheBoardThenEqualsTheText) {
    test::TempDir dir;
    const std::string board = kBoard;
    const std::string text =
        "[set 1]\n"
        "lock-position=-20\n"
        "unlock-position=30\n"
        "hold-time=2 secs\n"
        "ch1-mode=Output: PWM\n"
        "ch1-position-1=10\n"
        "startup-delay=1 min\n"
        "cutoff-voltage=3.3 V\n"
        "default-profile=#1\n"
        "servo-unit=Milliseconds\n"
        "option-flags=7\n"
        "pan-start=7\n"
        "sbus-channel-1=7\n"
        "iso-speed=0\n";
    WriteText(dir, "t.txt", text);
    const CliRun apply = Cli(dir, board + "apply t.txt --yes");
    ASSERT_EQ(apply.status, 0) << apply.err;
    const CliRun diff = Cli(dir, board + "diff t.txt");
    EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
    const CliRun dump = Cli(dir, board + "dump");
    for (const char* line : {"lock-position=-20\u00B0", "hold-time=2 secs", "ch1-mode=Output: PWM",
                             "servo-unit=Milliseconds", "sbus-channel-1=7", "pan-start=7"}) {
        EXPECT_THAT(dump.out, HasSubstr(std::string("\n") + line + "\n"));
    }
    const std::vector<uint8_t> area = BoardArea(dir);
    const std::optional<size_t> record = RecordIn(area);
    ASSERT_TRUE(record);
    EXPECT_EQ(WordAt(area, *record + kLockOffset), 130);
    EXPECT_EQ(WordAt(area, *record + kHoldTimeOffset), 48);  // "2 secs"
}

TEST(CliApplyLands, AnEmptyTextWritesNothingAndANameGivenTwiceIsRefused) {
    test::TempDir dir;
    const std::string board = kBoard;
    ASSERT_EQ(Cli(dir, board + "info").status, 0);
    const std::vector<uint8_t> before = BoardArea(dir);
    for (const char* empty : {"", "# only a comment\n\n", "[set 1]\n# nothing named\n"}) {
        WriteText(dir, "e.txt", empty);
        const CliRun run = Cli(dir, board + "apply e.txt --yes");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "Nothing to apply: the text names no setting\n");
    }
    WriteText(dir, "d.txt",
              "[set 1]\nhold-time=2 secs\nlock-position=-20\n[set 1]\nhold-time=1 sec\n");
    const CliRun twice = Cli(dir, board + "apply d.txt --yes");
    EXPECT_EQ(twice.status, 2);
    EXPECT_THAT(twice.err,
                StartsWith("d.txt: line 5: hold-time is given twice in Set #1 (lines 2 and 5)"));
    EXPECT_EQ(BoardArea(dir), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "state" / "zelvo-config" / "backups"));
}

}  // namespace
}  // namespace zelvo::cli_values_land
