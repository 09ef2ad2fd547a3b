// Settings as text: dump prints every set, apply writes such a text back to the board or into a
// profile file (refusing a bad text before anything is written), diff compares the board, profile
// files and texts; set and apply take values as people type them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::CliRun;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs zelvo-cli in `dir`, its automatic backups kept inside `dir` as well.
CliRun Cli(const test::TempDir& dir, const std::string& arguments, const std::string& input = "") {
    return test::RunProgram(dir, "zelvo-cli", arguments, input,
                            "env XDG_STATE_HOME=" + (dir / "state").string());
}

// The text goes out as raw bytes, so the carriage returns and the byte order mark in the diff
// test's crlf.txt reach the program as written.
void WriteText(const test::TempDir& dir, const std::string& name, const std::string& text) {
    test::WriteFileBytes(dir / name, std::vector<uint8_t>(text.begin(), text.end()));
}

// The board's profiles as `read -o` gives them.
std::vector<uint8_t> BoardProfiles(const test::TempDir& dir, const std::string& board) {
    // An area.dat left by an earlier call is removed first. A failed read is reported with EXPECT
    // and does not stop the helper, so a stale file would otherwise be returned as if it were the
    // board's present state.
    std::filesystem::remove(dir / "area.dat");
    const CliRun run = Cli(dir, board + "read -o area.dat");
    EXPECT_EQ(run.status, 0) << run.err;
    return test::ReadFileBytes(dir / "area.dat");
}

// A dump without its header: the sets.
std::string SetsPart(const std::string& dump) {
    // The header is cut because it describes where the dump came from, while the callers compare
    // settings. A dump without sets gives an empty string, and two of those compare equal, so the
    // number of sets has to be checked separately, as the round trip does with CountOf.
    const size_t first = dump.find("[set ");
    return first == std::string::npos ? std::string() : dump.substr(first);
}

// The `name=value` lines under `[set N]`.
std::string SetSection(const std::string& dump, int set) {
    // The closing bracket and newline belong to the search text, so the match is the complete
    // heading and the section starts on the line below it. A set that is not in the dump gives an
    // empty string, on which the callers' HasSubstr checks fail.
    const std::string header = "[set " + std::to_string(set) + "]\n";
    const size_t from = dump.find(header);
    if (from == std::string::npos) {
        return {};
    }
    const size_t start = from + header.size();
    const size_t end = dump.find("[set ", start);
    return dump.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The search resumes one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa". For the "[set " headings counted here that makes no difference.
size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A line counts once its newline is found, so text after the last newline is dropped: "a\nb" gives
// just "a". Empty lines are kept as empty strings.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// One board's round trip. The preset letter serves three ends: it picks the simulated board, it is
// expected as the board type and as the first letter of the serial number in the dump's header,
// and it names the test instance.
struct BoardTrip {
    const char* preset;
    int sets;             // the sets the board keeps
    const char* changes;  // set commands that give the sets values of their own
    // What takes the values away again. An 'R' board's Total Clear erases the layout a write
    // places the sets in, so no write (of a profile file or of a text) takes on it afterwards;
    // there other values are written instead.
    const char* wipe;
};

// In the 'R' row the wipe works on the same Set 3 as the changes, but not on the same settings. It
// takes back ch1-mode and gives startup-delay a value it did not have, so applying the dump must
// both restore a changed setting and undo an added one.
const BoardTrip kBoardTrips[] = {
    {"U", 1, "set --yes lock-position=-20 'hold-time=5 secs' 'ch1-mode=Output: PWM'",
     "total-clear --yes"},
    {"B", 1, "set --yes unlock-position=30 'startup-delay=1 min' 'ch1-mode=Output: PWM'",
     "total-clear --yes"},
    {"R", 7, "set --yes --set 3 'ch1-mode=Output: PWM' cutoff-voltage=3.3",
     "set --yes --set 3 'ch1-mode=Not Used' 'startup-delay=2 hours'"},
};

class CliDumpApply : public ::testing::TestWithParam<BoardTrip> {};

// The board's profile bytes are taken before the dump and again after wipe and apply. Comparing
// bytes as well as dumps catches a value that the text shows alike but the board stores
// differently.
TEST_P(CliDumpApply, ApplyingTheDumpPutsEverySetBackByteForByte) {
    const BoardTrip& trip = GetParam();
    test::TempDir dir;
    const std::string board = std::string("--simulate ") + trip.preset + " --sim-state b.sim ";
    ASSERT_EQ(Cli(dir, board + trip.changes).status, 0);
    // Without --set this goes to Set 1. On the 'U' board it replaces both lock-position=-20 and
    // hold-time=5 secs from the row's changes, leaving ch1-mode as the one value of that command
    // still in place; on 'R' it gives Set 1 values besides those of Set 3.
    ASSERT_EQ(Cli(dir, board + "set --yes lock-position=-130 'hold-time=On'").status, 0);
    const std::vector<uint8_t> before = BoardProfiles(dir, board);

    const CliRun dump = Cli(dir, board + "dump");
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_THAT(dump.out, StartsWith(std::string("# board: ") + trip.preset +
                                     "\n# serial: " + trip.preset + "ZV"));
    EXPECT_EQ(CountOf(dump.out, "[set "), static_cast<size_t>(trip.sets));
    // What get shows is in the dump as get shows it.
    for (int set = 1; set <= trip.sets; set += 2) {
        // The loop's step of two visits Sets 1, 3, 5 and 7 on the 'R' board, which includes both
        // sets given values above, and just Set 1 on the boards that keep one.
        const CliRun get = Cli(dir, board + "get --set " + std::to_string(set));
        ASSERT_EQ(get.status, 0) << get.err;
        const std::string section = SetSection(dump.out, set);
        for (const std::string& line : Lines(get.out)) {
            // The check runs one way: the section may hold lines that get does not print. The
            // added newline ties the match to the end of the line, so that "lock-position=-1"
            // could not pass for "lock-position=-130".
            EXPECT_THAT(section, HasSubstr(line + "\n")) << "set " << set;
        }
    }
    WriteText(dir, "board.txt", dump.out);

    ASSERT_EQ(Cli(dir, board + trip.wipe).status, 0);
    // Guards the test itself: if the wipe changed nothing, an apply that wrote nothing would pass
    // the comparison below.
    ASSERT_NE(BoardProfiles(dir, board), before);

    const CliRun apply = Cli(dir, board + "apply board.txt --yes");
    ASSERT_EQ(apply.status, 0) << apply.err;
    EXPECT_THAT(apply.out, StartsWith("backup: "));
    EXPECT_THAT(apply.out, EndsWith("\nstatus: OK\n"));
    EXPECT_EQ(BoardProfiles(dir, board), before);
    EXPECT_EQ(SetsPart(Cli(dir, board + "dump").out), SetsPart(dump.out));
}

INSTANTIATE_TEST_SUITE_P(Boards, CliDumpApply, ::testing::ValuesIn(kBoardTrips),
                         [](const ::testing::TestParamInfo<BoardTrip>& info) {
                             // The letter becomes the suffix of the test's name. GoogleTest wants
                             // these suffixes unique and made of letters, digits or underscores,
                             // so a second row for the same preset would need another name here.
                             return std::string(info.param.preset);
                         });

TEST(CliDumpApplyFile, TheDumpOfAFileAppliedToAnotherMakesTheSameFile) {
    // firstSet is the number under which the file's first set appears in the dump: a file holding
    // one set keeps that set's number on the board, here 3, instead of starting again from 1.
    struct FileTrip {
        const char* readOptions;
        const char* kind;
        int firstSet;
    };
    for (const FileTrip& trip : {FileTrip{"", "all sets", 1}, FileTrip{"--set 3", "one set", 3}}) {
        SCOPED_TRACE(trip.kind);
        // A new directory for both cases means a new b.sim too, so the second case starts from a
        // fresh board and not from the one the first case changed.
        test::TempDir dir;
        const std::string board = "--simulate R --sim-state b.sim ";
        ASSERT_EQ(
            Cli(dir, board + "set --yes --set 3 'ch1-mode=Output: PWM' cutoff-voltage=3.3").status,
            0);
        ASSERT_EQ(Cli(dir, board + "read -o x.dat " + trip.readOptions).status, 0);

        // No --simulate here: dumping a file, like applying to one below, takes the file alone,
        // and the board facts in the header come out of it.
        const CliRun dump = Cli(dir, "dump --file x.dat");
        ASSERT_EQ(dump.status, 0) << dump.err;
        EXPECT_THAT(dump.out, StartsWith(std::string("# file: x.dat\n# kind: ") + trip.kind +
                                         "\n# board: R\n# serial: RZV000001001A01\n# firmware: "
                                         "2.5.7\n# program: zelvo-cli "));
        EXPECT_THAT(SetsPart(dump.out),
                    StartsWith("[set " + std::to_string(trip.firstSet) + "]\nset-number="));
        // The leading newline requires the setting to start its line. It can be asked for because
        // set-number, checked just above, takes the first line of the section.
        EXPECT_THAT(SetSection(dump.out, 3), HasSubstr("\nch1-mode=Output: PWM\n"));
        WriteText(dir, "x.txt", dump.out);

        // Both settings given to Set 3 before x.dat was read now get other values, so y.dat
        // differs from x.dat in exactly what the text has to bring back.
        ASSERT_EQ(
            Cli(dir, board + "set --yes --set 3 'ch1-mode=Not Used' 'cutoff-voltage=None'").status,
            0);
        ASSERT_EQ(Cli(dir, board + "read -o y.dat " + trip.readOptions).status, 0);
        ASSERT_NE(test::ReadFileBytes(dir / "y.dat"), test::ReadFileBytes(dir / "x.dat"));

        const CliRun apply = Cli(dir, "apply x.txt --file y.dat");
        ASSERT_EQ(apply.status, 0) << apply.err;
        // Whole files are compared, header included. That works because both were read from the
        // same board with the same options.
        EXPECT_EQ(test::ReadFileBytes(dir / "y.dat"), test::ReadFileBytes(dir / "x.dat"));
    }
}

struct TextRefusal {
    const char* text;
    const char* error;  // what follows "t.txt: "
};

const TextRefusal kTextRefusals[] = {
    {"# settings\n[set 1]\nvolume=11\n", "line 3: unknown setting 'volume'\n"},
    {"[set 1]\nlock-position=-20\nhold-time=9 secs\n",
     "line 3: hold-time: '9 secs' is not offered; allowed: 1 sec, 2 secs, 3 secs, 5 secs, 10 "
     "secs, On, Toggle\n"},
    {"[set 1]\nlock-position=-20\n\n[set 2]\nch1-mode=Output: PWM\n",
     "line 4: Set #2 is not kept here (sets kept: 1)\n"},
    {"[set 1]\nlock-position=-20\nlock-position -30\n",
     "line 3: 'lock-position -30' is no NAME=VALUE, [set N] or # comment\n"},
    {"lock-position=-20\n", "line 1: lock-position comes before any [set N] line\n"},
    {"[set 1]\nbank-flags=0\n", "line 2: bank-flags is no setting of Set #1\n"},
    {"[set 8]\n", "line 1: '[set 8]' names no set 1..7\n"},
    {"[set 1]\npan-start=256\n", "line 2: pan-start: '256' is not a number from 0 to 255\n"},
    {"[set 1]\nlock-position=-20\nstartup-delay=2\n",
     "line 3: startup-delay: '2' matches several offered values; allowed: None, 1 sec, 2 sec, "},
};

TEST(CliApplyRefused, ExitsWithUsageNamingTheLineAndChangesNothing) {
    test::TempDir dir;
    const std::string board = "--simulate U --sim-state b.sim ";
    ASSERT_EQ(Cli(dir, board + "set --yes lock-position=-20").status, 0);
    const std::vector<uint8_t> before = BoardProfiles(dir, board);
    ASSERT_EQ(Cli(dir, board + "read -o u.dat").status, 0);
    for (const TextRefusal& refusal : kTextRefusals) {
        WriteText(dir, "t.txt", refusal.text);
        // The same text is tried on the board and on a profile file, and both must refuse it with
        // the same message.
        for (const char* target : {"--yes", "--file u.dat"}) {
            SCOPED_TRACE(std::string(refusal.text) + target);
            const CliRun run = Cli(dir, board + "apply t.txt " + target);
            EXPECT_EQ(run.status, 2);
            EXPECT_THAT(run.err, StartsWith(std::string("t.txt: ") + refusal.error));
            EXPECT_THAT(run.err, EndsWith("\nNothing was written\n"));
            // Not even the "backup: " line that opens a successful apply to a board may appear.
            EXPECT_EQ(run.out, "");
        }
    }
    EXPECT_EQ(BoardProfiles(dir, board), before);
    // u.dat was read while the board was in the state held in `before`, so those bytes serve as
    // the expected content of the file as well.
    EXPECT_EQ(test::ReadFileBytes(dir / "u.dat"), before);
}

TEST(CliDiff, PrintsTheSettingsThatDifferAndExitsAsDiffDoes) {
    test::TempDir dir;
    const std::string board = "--simulate R --sim-state b.sim ";
    // The order of these steps gives the files their roles: x.dat and x.txt hold the fresh board,
    // and y.dat, read after the two set commands, equals the board as the cases find it.
    ASSERT_EQ(Cli(dir, board + "read -o x.dat").status, 0);
    const CliRun dump = Cli(dir, "dump --file x.dat");
    ASSERT_EQ(dump.status, 0) << dump.err;
    WriteText(dir, "x.txt", dump.out);
    ASSERT_EQ(Cli(dir, board + "set --yes lock-position=-20").status, 0);
    ASSERT_EQ(Cli(dir, board + "set --yes --set 4 'ch1-mode=Output: PWM'").status, 0);
    ASSERT_EQ(Cli(dir, board + "read -o y.dat").status, 0);
    WriteText(dir, "part.txt", "# only these\n[set 1]\nlock-position=-20\n");
    WriteText(dir, "bad.txt", "[set 1]\nlock-position=-21\n");
    // As an editor on Windows saves it.
    WriteText(dir, "crlf.txt", "\xEF\xBB\xBF[set 1]\r\nlock-position = -20\r\n");

    // The left side is the board, or B; the right side A.
    const std::string changed =
        "[set 1]\nlock-position: -20\u00B0 -> None\n"
        "[set 4]\nch1-mode: Output: PWM -> Not Used\n";
    // Status 0 means no difference, 1 a difference, 2 a text or file that cannot be used, and 3
    // that one side was left to the board with none simulated.
    struct DiffCase {
        std::string arguments;
        int status;
        std::string out;
    };
    // With two names the second is the left side: `diff x.dat y.dat` prints y.dat's -20° first and
    // x.dat's None after the arrow. The crlf.txt rows give the same results as the part.txt rows,
    // so the mark, the carriage returns and the blanks around the equals sign must not become part
    // of a name or value.
    const DiffCase cases[] = {
        {board + "diff y.dat", 0, ""},
        {board + "diff x.dat", 1, changed},
        {"diff x.dat y.dat", 1, changed},
        {"diff y.dat x.dat", 1,
         "[set 1]\nlock-position: None -> -20\u00B0\n[set 4]\nch1-mode: Not Used -> Output: PWM\n"},
        {board + "diff x.txt", 1, changed},
        {"diff x.txt x.dat", 0, ""},
        // A text naming a few settings stands for the other side with those changed.
        {board + "diff part.txt", 0, ""},
        {board + "diff crlf.txt", 0, ""},
        {"diff crlf.txt x.dat", 1, "[set 1]\nlock-position: None -> -20\u00B0\n"},
        {"diff part.txt x.dat", 1, "[set 1]\nlock-position: None -> -20\u00B0\n"},
        {board + "diff bad.txt", 2, ""},
        {"diff missing.dat x.dat", 2, ""},
        {"diff x.dat", 3, ""},
    };
    for (const DiffCase& diff : cases) {
        SCOPED_TRACE(diff.arguments);
        const CliRun run = Cli(dir, diff.arguments);
        EXPECT_EQ(run.status, diff.status) << run.err;
        EXPECT_EQ(run.out, diff.out);
        // Differences are a result and leave the error output empty; from status 2 upwards there
        // must be a message.
        EXPECT_EQ(run.err.empty(), diff.status < 2) << run.err;
    }
}

struct TypedValue {
    const char* command;  // its standard input is `input`
    const char* input;
    int status;
    const char* got;  // what get then shows (the setting named first)
};

// A bare 2 fits one hold time, "2 secs", but several startup delays, among them "2 sec" and "2
// hours", so it is refused there. With --units ms, 1.8 lies 0.3 ms above the 1.5 ms of 0°, and at
// 0.1 ms for 10° that makes 30°.
const TypedValue kTypedValues[] = {
    {"set --yes hold-time=2", "", 0, "hold-time=2 secs\n"},
    {"set --yes --units ms unlock-position=1.8", "", 0, "unlock-position=30\u00B0\n"},
    {"set --yes 'ch1-mode=output: pwm'", "", 0, "ch1-mode=Output: PWM\n"},
    {"apply - --yes", "[set 1]\nhold-time=3\n", 0, "hold-time=3 secs\n"},
    {"set --yes startup-delay=2", "", 2, "startup-delay=None\n"},
    {"apply - --yes", "[set 1]\nstartup-delay=2\n", 2, "startup-delay=None\n"},
};

TEST(CliTypedValues, ANumberNamingOneOfferedTextPicksItAndAnAmbiguousOneIsRefused) {
    for (const TypedValue& typed : kTypedValues) {
        SCOPED_TRACE(std::string(typed.command) + " " + typed.input);
        test::TempDir dir;
        const std::string board = "--simulate U --sim-state b.sim ";
        const std::vector<uint8_t> before = BoardProfiles(dir, board);
        const CliRun run = Cli(dir, board + typed.command, typed.input);
        EXPECT_EQ(run.status, typed.status) << run.err;
        // The name before the equals sign in `got` is what get is asked for, so a row needs no
        // separate field for it.
        const std::string name = std::string(typed.got).substr(0, std::string(typed.got).find('='));
        EXPECT_EQ(Cli(dir, board + "get " + name).out, typed.got);
        if (typed.status == 0) {
            EXPECT_THAT(run.out, EndsWith("status: OK\n"));
        } else {
            // HasSubstr is used because apply puts the source and line in front of the message.
            // The '2' is fixed in the expected text, so a new refused row must type 2 as well.
            EXPECT_THAT(run.err, HasSubstr(name + ": '2' matches several offered values; allowed: "
                                                  "None, 1 sec, 2 sec, 3 sec,"));
            EXPECT_EQ(BoardProfiles(dir, board), before);
        }
    }
}

}  // namespace
}  // namespace zelvo
