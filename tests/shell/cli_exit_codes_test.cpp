// zelvo-cli's exit status, as a script sees it: one code per kind of outcome, and a reason on
// standard error whenever it is not 0.
#include <gtest/gtest.h>

#include <string>

#include "shell/cli/exit_codes.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using namespace zelvo::cli;
using test::CliRun;
using test::RunCli;

struct ExitCase {
    const char* arguments;
    const char* input;  // standard input: the answers to questions
    ExitCode code;
    const char* reason;  // a part of standard error; nullptr: only that there is one
};

const ExitCase kCases[] = {
    // The parser's refusals.
    {"", "", kExitUsage, "A subcommand is required"},
    {"frobnicate", "", kExitUsage, "Unknown command: frobnicate\n"},
    {"list --bogus", "", kExitUsage, "--bogus"},
    {"write", "", kExitUsage, "FILE is required"},
    {"--simulate R read -o r.dat --set 9", "", kExitUsage, "--set"},
    {"--simulate Q info", "", kExitUsage, "No simulated board \"Q\"; presets: R, C, U"},
    {"--sim-state r.sim info", "", kExitUsage, "--simulate"},
    {"--sim-no-access info", "", kExitUsage, "--simulate"},
    {"--sim-hold 1 info", "", kExitUsage, "--simulate"},
    {"options NoSuchOptions", "", kExitUsage, "Unknown option list: NoSuchOptions"},
    // No board on this machine's bus (the tests run without one), or one that may not be opened.
    {"list", "", kExitNoBoard, "No board found\n"},
    {"list --json", "", kExitNoBoard, "No board found\n"},
    {"info", "", kExitNoBoard, "No board found\n"},
    {"read", "", kExitNoBoard, "No board found\n"},
    {"write any.dat --yes", "", kExitNoBoard, "No board found\n"},
    {"total-clear --yes", "", kExitNoBoard, "No board found\n"},
    {"version", "", kExitNoBoard, "No board found\n"},
    {"update-firmware --yes", "", kExitNoBoard, "No board found\n"},
    {"restart", "", kExitNoBoard, "No board found\n"},
    {"clear-binding --yes", "", kExitNoBoard, "No board found\n"},
    {"--simulate U --sim-no-access info", "", kExitNoBoard, "cannot be opened"},
    {"--simulate U --sim-no-access list", "", kExitNoBoard, "cannot be opened"},
    {"--simulate U --sim-no-access version", "", kExitNoBoard, "cannot be opened"},
    // Questions answered No: on the terminal, by an empty standard input, or for want of --yes.
    {"--simulate R total-clear", "n\n", kExitDeclined, "Not confirmed; the board is unchanged\n"},
    {"--simulate R total-clear", "", kExitDeclined, "Not confirmed; the board is unchanged\n"},
    {"--simulate U clear-binding", "n\n", kExitDeclined, "Clear Binding: Clear stored binding ID?"},
    {"--simulate U clear-binding", "", kExitDeclined, "Not confirmed; the binding is kept\n"},
    {"--simulate U update-firmware", "", kExitDeclined,
     "Not confirmed; the firmware is unchanged\n"},
    // The operation itself fails.
    {"--simulate W restart", "", kExitFailed, "restart"},
    {"--simulate R clear-binding --yes", "", kExitFailed, "Board type 'R' keeps no binding"},
    {"--simulate V read", "", kExitFailed, "Board type 'V' keeps no settings"},
    {"--simulate R write missing.dat --yes", "", kExitFailed, "Cannot read missing.dat"},
    {"--simulate U update-firmware --yes --image missing.hex", "", kExitFailed,
     "Cannot read missing.hex"},
    {"show missing.dat", "", kExitFailed, "Cannot read missing.dat"},
    {"--simulate R --sim-state . version", "", kExitFailed, "Cannot read ."},
    // Done, for contrast: the same commands with the question answered Yes.
    {"--simulate U clear-binding", "y\n", kExitDone, nullptr},
    {"--simulate U clear-binding --yes", "", kExitDone, nullptr},
    {"--simulate U restart", "", kExitDone, nullptr},
    {"--simulate R total-clear --yes", "", kExitDone, nullptr},
};

TEST(CliExitCodes, EachOutcomeHasItsCodeAndEveryFailureSaysWhy) {
    for (const ExitCase& c : kCases) {
        SCOPED_TRACE(c.arguments);
        test::TempDir dir;
        const CliRun run = RunCli(dir, c.arguments, c.input);
        EXPECT_EQ(run.status, c.code) << run.err;
        if (c.code == kExitDone) {
            continue;
        }
        EXPECT_FALSE(run.err.empty());
        if (c.reason != nullptr) {
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        }
    }
}

TEST(CliExitCodes, ADeclinedWriteLeavesTheBoardAsItWas) {
    test::TempDir dir;
    ASSERT_EQ(RunCli(dir, "--simulate R --sim-state r.sim read -o r.dat").status, kExitDone);
    const CliRun run = RunCli(dir, "--simulate R --sim-state r.sim write r.dat", "n\n");
    EXPECT_EQ(run.status, kExitDeclined) << run.err;
    EXPECT_NE(run.err.find("Not confirmed; the board is unchanged\n"), std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace zelvo
