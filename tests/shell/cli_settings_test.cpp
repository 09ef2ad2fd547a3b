// get and set by name against simulated boards kept in state files and on profile files: what
// set changes is what get shows afterwards and what the board or the file then holds, and a
// refused assignment leaves everything as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "settings/profile_file_format.h"
#include "settings/profile_set.h"
#include "settings/setting_catalogue.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::CliRun;

// Runs zelvo-cli in `dir`, its automatic backups (if any) kept inside `dir` as well.
CliRun Cli(const test::TempDir& dir, const std::string& arguments) {
    return test::RunProgram(dir, "zelvo-cli", arguments, "",
                            "env XDG_STATE_HOME=" + (dir / "state").string());
}

const SettingRow& FieldNamed(std::string_view fieldName) {
    for (const SettingRow& setting : SettingCatalogue()) {
        if (setting.fieldName == fieldName) {
            return setting;
        }
    }
    ADD_FAILURE() << "no field " << fieldName;
    return SettingCatalogue().front();
}

// Puts `value` into the field of record `set` (0..6) of a whole profile file.
void PutField(std::vector<uint8_t>& file, int set, std::string_view fieldName, uint16_t value) {
    const size_t at = ProfileFileHeader::kSize + static_cast<size_t>(set) * ProfileSet::kSize;
    ProfileSet record = *ProfileSet::FromBytes(std::span(file).subspan(at));
    WriteSettingField(record, FieldNamed(fieldName), value);
    std::copy(record.bytes.begin(), record.bytes.end(), file.begin() + static_cast<ptrdiff_t>(at));
}

// The board's profiles as `read -o` gives them.
std::vector<uint8_t> BoardProfiles(const test::TempDir& dir, const std::string& board) {
    // A board that keeps no settings leaves a file that is there as it is.
    std::filesystem::remove(dir / "area.dat");
    const CliRun run = Cli(dir, board + "read -o area.dat");
    EXPECT_EQ(run.status, 0) << run.err;
    return test::ReadFileBytes(dir / "area.dat");
}

struct RoundTrip {
    const char* preset;
    int set;
    const char* units;
    const char* name;
    const char* given;      // as the command line gives it
    const char* shown;      // as get shows it in `units`
    const char* otherUnit;  // as get shows it in the other unit
    const char* field;      // the record field it lands in
    uint16_t stored;
};

const RoundTrip kRoundTrips[] = {
    {"U", 1, "degrees", "lock-position", "-20", "-20\u00B0", "1.30ms", "LockPosition", 130},
    {"U", 1, "ms", "unlock-position", "1.80ms", "1.80ms", "30\u00B0", "UnlockPosition", 180},
    {"U", 1, "degrees", "ch1-mode", "Output: PWM", "Output: PWM", "Output: PWM", "Ch1Mode", 5},
    {"R", 1, "ms", "ch1-position-1", "1.20", "1.20ms", "-30\u00B0", "TiltPosition1", 120},
    {"R", 1, "degrees", "hold-time", "5 secs", "5 secs", "5 secs", "HoldTime", 37},
    {"R", 3, "degrees", "cutoff-voltage", "3.3", "3.3 V", "3.3 V", "CutoffVoltage", 33},
    {"R", 7, "ms", "startup-delay", "1 hour", "1 hour", "1 hour", "StartupDelay", 201},
};

class CliSetGet : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CliSetGet, GetShowsWhatSetChangedAndTheBoardHoldsIt) {
    const RoundTrip& trip = GetParam();
    test::TempDir dir;
    const std::string board = std::string("--simulate ") + trip.preset + " --sim-state b.sim ";
    const std::string set = " --set " + std::to_string(trip.set);
    const std::string units = std::string(" --units ") + trip.units;
    const std::string other =
        std::string(" --units ") + (std::string(trip.units) == "ms" ? "degrees" : "ms");
    std::vector<uint8_t> expected = BoardProfiles(dir, board);

    const CliRun changed =
        Cli(dir, board + "set" + set + units + " --yes '" + trip.name + "=" + trip.given + "'");
    ASSERT_EQ(changed.status, 0) << changed.err;
    // The backup made before the write is named first.
    EXPECT_THAT(changed.out, ::testing::StartsWith("backup: "));
    EXPECT_THAT(changed.out, ::testing::EndsWith(".info\n" + std::string(trip.name) + "=" +
                                                 trip.shown + "\nstatus: OK\n"));

    const CliRun same = Cli(dir, board + "get" + set + units + " " + trip.name);
    EXPECT_EQ(same.out, std::string(trip.name) + "=" + trip.shown + "\n") << same.err;
    const CliRun otherUnit = Cli(dir, board + "get" + set + other + " " + trip.name);
    EXPECT_EQ(otherUnit.out, std::string(trip.name) + "=" + trip.otherUnit + "\n") << otherUnit.err;

    // Only the field changed. (The unit stored with Set #1 does not show here: the read, as the
    // window's start, switches to degrees before the profiles are packed.)
    PutField(expected, trip.set - 1, trip.field, trip.stored);
    EXPECT_EQ(BoardProfiles(dir, board), expected);
}

INSTANTIATE_TEST_SUITE_P(Boards, CliSetGet, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) {
                             std::string name = std::string(info.param.preset) + "Set" +
                                                std::to_string(info.param.set) + info.param.units;
                             for (const char c : std::string(info.param.name)) {
                                 if (c != '-') {
                                     name += c;
                                 }
                             }
                             return name;
                         });

struct FileTrip {
    const char* readOptions;  // how the file is made from the board
    int set;
    const char* assignment;
    const char* name;
    const char* shown;
    const char* field;
    uint16_t stored;
};

const FileTrip kFileTrips[] = {
    {"", 2, "cutoff-voltage=3.3 V", "cutoff-voltage", "3.3 V", "CutoffVoltage", 33},
    {"--set 1", 1, "hold-time=On", "hold-time", "On", "HoldTime", 65534},
    {"--set 1", 1, "lock-position=-140", "lock-position", "-140\u00B0", "LockPosition", 10},
};

TEST(CliSetFile, ChangesTheFileInPlaceKeepingItsKindAndHeader) {
    for (const FileTrip& trip : kFileTrips) {
        SCOPED_TRACE(trip.assignment);
        test::TempDir dir;
        const CliRun made = Cli(dir, std::string("--simulate R read -o p.dat ") + trip.readOptions);
        ASSERT_EQ(made.status, 0) << made.err;
        std::vector<uint8_t> expected = test::ReadFileBytes(dir / "p.dat");
        const std::string set = " --set " + std::to_string(trip.set);

        const CliRun changed = Cli(dir, "set --file p.dat" + set + " '" + trip.assignment + "'");
        ASSERT_EQ(changed.status, 0) << changed.err;
        EXPECT_EQ(changed.out, std::string(trip.name) + "=" + trip.shown + "\n");
        const CliRun got = Cli(dir, "get --file p.dat" + set + " " + trip.name);
        EXPECT_EQ(got.out, std::string(trip.name) + "=" + trip.shown + "\n") << got.err;

        // A one-set file holds its set as the file's only record.
        PutField(expected,
                 expected.size() > ProfileFileHeader::kSize + ProfileSet::kSize ? trip.set - 1 : 0,
                 trip.field, trip.stored);
        EXPECT_EQ(test::ReadFileBytes(dir / "p.dat"), expected);
    }
}

TEST(CliGetFile, ShowsAnotherSetsPositionsInEitherUnit) {
    test::TempDir dir;
    const CliRun made = Cli(dir, "--simulate R read -o p.dat");
    ASSERT_EQ(made.status, 0) << made.err;
    std::vector<uint8_t> file = test::ReadFileBytes(dir / "p.dat");
    PutField(file, 2, "LockPosition", 130);
    PutField(file, 2, "UnlockPosition", 152);  // in neither list: shown raw
    test::WriteFileBytes(dir / "p.dat", file);

    const CliRun degrees = Cli(dir, "get --file p.dat --set 3 lock-position unlock-position");
    EXPECT_EQ(degrees.out, "lock-position=-20\u00B0\nunlock-position=0x0098\n") << degrees.err;
    const CliRun ms =
        Cli(dir, "get --file p.dat --set 3 --units ms --json lock-position unlock-position");
    ASSERT_EQ(ms.status, 0) << ms.err;
    EXPECT_EQ(nlohmann::json::parse(ms.out),
              (nlohmann::json{
                  {"set", 3},
                  {"units", "ms"},
                  {"board", "R"},
                  {"settings", {{"lock-position", "1.30ms"}, {"unlock-position", "0x0098"}}}}));
    EXPECT_EQ(test::ReadFileBytes(dir / "p.dat"), file);
}

struct Refusal {
    const char* arguments;
    const char* error;  // the start of what standard error says
};

const Refusal kRefusals[] = {
    {"set --yes lock-position=7",
     "lock-position: '7' is not offered; allowed: None, -140\u00B0, -130\u00B0, -120\u00B0,"},
    {"set --yes --units ms lock-position=-20",
     "lock-position: '-20' is not offered; allowed: None, 0.90ms, 1.00ms, 1.05ms,"},
    {"set --yes cutoff-voltage=11.1V",
     "cutoff-voltage is disabled on Set #1 for this board and mode\n"},
    {"set --yes lock-position=-20 'hold-time=9 secs'", "hold-time: '9 secs' is not offered"},
    {"set --yes lock-position=-20 --set 2 'ch1-mode=Output: PWM'",
     "Board type 'U' keeps Set #1 only\n"},
    {"set --yes volume=11",
     "Unknown setting 'volume'; known settings: lock-position, "
     "unlock-position, hold-time, ch1-mode, ch1-position-1, "
     "ch1-position-2, default-profile, cutoff-voltage, startup-delay\n"},
    {"get lock-position volume", "Unknown setting 'volume'; known settings: lock-position, "},
    {"set --yes lock-position", "'lock-position' is no NAME=VALUE\n"},
    {"set --file u.dat --set 2 'ch1-mode=Output: PWM'", "Board type 'U' keeps Set #1 only\n"},
    {"set --file u.dat lock-position=-20 'ch1-mode=PWM'", "ch1-mode: 'PWM' is not offered"},
};

TEST(CliSetRefused, ExitsWithUsageAndLeavesTheBoardAndTheFileAsTheyWere) {
    test::TempDir dir;
    const std::string board = "--simulate U --sim-state b.sim ";
    const std::vector<uint8_t> before = BoardProfiles(dir, board);
    const CliRun file = Cli(dir, board + "read -o u.dat");
    ASSERT_EQ(file.status, 0) << file.err;
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.arguments);
        const CliRun run = Cli(dir, board + refusal.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind(refusal.error, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(BoardProfiles(dir, board), before);
    EXPECT_EQ(test::ReadFileBytes(dir / "u.dat"), before);
}

// A position the millisecond list lacks keeps its value through the window's unit switch (shown
// raw), so a set in milliseconds stores it unchanged for a setting it was not asked to change.
TEST(CliSetInMilliseconds, APositionWithoutAMillisecondValueKeepsItsValue) {
    test::TempDir dir;
    const std::string board = "--simulate U --sim-state b.sim ";
    ASSERT_EQ(Cli(dir, board + "set --yes lock-position=-140").status, 0);

    const CliRun set = Cli(dir, board + "set --yes --units ms unlock-position=1.80");
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(Cli(dir, board + "get --units ms lock-position unlock-position").out,
              "lock-position=0x000A\nunlock-position=1.80ms\n");
    EXPECT_EQ(Cli(dir, board + "get lock-position unlock-position").out,
              "lock-position=-140\u00B0\nunlock-position=30\u00B0\n");

    const CliRun both =
        Cli(dir, board + "set --yes --units ms lock-position=1.30 unlock-position=1.80");
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(Cli(dir, board + "get lock-position unlock-position").out,
              "lock-position=-20\u00B0\nunlock-position=30\u00B0\n");
}

std::vector<std::string> Names(const nlohmann::ordered_json& settings) {
    std::vector<std::string> names;
    for (const auto& [name, value] : settings.items()) {
        names.push_back(name);
    }
    return names;
}

TEST(CliGet, ListsWhatAppliesToTheBoardAndReadShowsEverySetItKeeps) {
    test::TempDir dir;
    // The CH1 positions and the default profile are the main window's; the cut-off voltage can
    // be set on an 'R' board, not on a 'U' one; a fresh 'R' board's other sets drive no servo.
    // A fresh board's hold time, 0, is in no list: shown raw.
    const std::string freshSet1 =
        "lock-position=None\nunlock-position=None\nhold-time=0x0000\nch1-mode=Not Used\n"
        "ch1-position-1=None\nch1-position-2=None\ndefault-profile=#1\nstartup-delay=None\n";
    const CliRun u = Cli(dir, "--simulate U get");
    EXPECT_EQ(u.status, 0) << u.err;
    EXPECT_EQ(u.out, freshSet1);
    const CliRun uRead = Cli(dir, "--simulate U read");
    EXPECT_EQ(uRead.status, 0) << uRead.err;
    EXPECT_EQ(uRead.out,
              "serial: UZV0000010011A\nFirmware version: 1.0.9\nfirmware update available\n"
              "status: OK\n[set 1]\n" +
                  freshSet1);

    const CliRun r = Cli(dir, "--simulate R get --json");
    EXPECT_EQ(r.status, 0) << r.err;
    const nlohmann::ordered_json set1 = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(set1["set"], 1);
    EXPECT_EQ(set1["units"], "degrees");
    EXPECT_EQ(set1["board"], "R");
    EXPECT_EQ(Names(set1["settings"]),
              (std::vector<std::string>{"lock-position", "unlock-position", "hold-time", "ch1-mode",
                                        "ch1-position-1", "ch1-position-2", "default-profile",
                                        "cutoff-voltage", "startup-delay"}));
    const CliRun set5 = Cli(dir, "--simulate R get --json --set 5");
    EXPECT_EQ(set5.status, 0) << set5.err;
    const nlohmann::ordered_json page = nlohmann::ordered_json::parse(set5.out)["settings"];
    EXPECT_EQ(Names(page),
              (std::vector<std::string>{"ch1-mode", "cutoff-voltage", "startup-delay"}));
    // Named, a setting is shown even where it cannot be changed.
    const CliRun named = Cli(dir, "--simulate R get --set 5 hold-time lock-position");
    EXPECT_EQ(named.out, "hold-time=0x0000\nlock-position=None\n") << named.err;
    const CliRun refused = Cli(dir, "--simulate R set --set 5 lock-position=-20");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "lock-position is disabled on Set #5 for this board and mode\n"
              "Nothing was written\n");

    const CliRun read = Cli(dir, "--simulate R read --json");
    EXPECT_EQ(read.status, 0) << read.err;
    const nlohmann::ordered_json all = nlohmann::ordered_json::parse(read.out);
    EXPECT_EQ(all["serial"], "RZV000001001A01");
    EXPECT_EQ(all["status"], "OK");
    ASSERT_EQ(all["sets"].size(), 7u);
    EXPECT_EQ(all["sets"][0]["settings"], set1["settings"]);
    EXPECT_EQ(all["sets"][4]["set"], 5);
    EXPECT_EQ(all["sets"][4]["settings"], page);

    const CliRun none = Cli(dir, "get");
    EXPECT_EQ(none.status, 3);
    EXPECT_EQ(none.err, "No board found\n");
}

}  // namespace
}  // namespace zelvo
