/*
 * Runs the list and info commands against simulated boards and checks output, error text and exit
 * status together. Facts about a board belong on standard output, while messages and the trace go
 * to standard error, so the output stays usable by scripts. The text and JSON forms are held
 * against each other, and the cases without a usable board, with a wrong preset or with an
 * unsuitable state file must each say why they fail.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::RunCli;

TEST(CliBoardCommands, InfoOnASimulatedBoardTracesTheDiscovery) {
    test::TempDir dir;
    const CliRun run = RunCli(dir, "--simulate U --trace info");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("path: sim/hidraw1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("type: U\n"), std::string::npos);
    EXPECT_NE(run.out.find("variant: 1\n"), std::string::npos);
    EXPECT_NE(run.out.find("serial: UZV0000010011A\n"), std::string::npos);
    EXPECT_NE(run.out.find("IsUBIVariant17: yes\n"), std::string::npos);
    EXPECT_NE(run.out.find("DoubleSend: no\n"), std::string::npos);
    EXPECT_EQ(run.out.find('@'), std::string::npos);  // the trace stays on standard error
    // Two devices are enumerated and the first cannot be opened. Discovery has to go on to the
    // second, which is why the path above is sim/hidraw1. Each line is searched for by itself, so
    // their order is not checked.
    for (const char* line :
         {"@0 enum 2\n", "@0 open sim/hidraw0 fail\n", "@0 open sim/hidraw1 ok\n",
          "@0 attr 16c0 2904 0603\n", "@0 caps 33 33\n", "@0 close\n"}) {
        EXPECT_NE(run.err.find(line), std::string::npos) << line << run.err;
    }
}

TEST(CliBoardCommands, ListShowsEveryBoardAndNoTraceWithoutTheFlag) {
    test::TempDir dir;
    const CliRun run = RunCli(dir, "--simulate W list");
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole output is compared, so an additional line for a device that is not a board would
    // fail the test.
    EXPECT_EQ(run.out,
              "sim/hidraw1  type W  serial WZV000001008  version 0x0501  input 33  "
              "output 33\n");
    EXPECT_EQ(run.err, "");
}

TEST(CliBoardCommands, WithoutBoardsListAndInfoSayNoneFound) {
    test::TempDir dir;
    for (const char* command : {"list", "info"}) {
        const CliRun run = RunCli(dir, command);
        EXPECT_NE(run.status, 0) << command;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_EQ(run.err, "No board found\n") << command;
    }
}

TEST(CliBoardCommands, UnknownPresetAndBadStateFileFail) {
    test::TempDir dir;
    const CliRun unknown = RunCli(dir, "--simulate Q info");
    EXPECT_NE(unknown.status, 0);
    EXPECT_NE(unknown.err.find("No simulated board \"Q\""), std::string::npos);

    // A file that exists but holds something else must be rejected by name, not taken for a new
    // board.
    test::WriteFileBytes(dir / "bad.sim", {'n', 'o'});
    const CliRun bad = RunCli(dir, "--simulate U --sim-state bad.sim info");
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.err.find("bad.sim is not a simulated board's state"), std::string::npos)
        << bad.err;
}

// The first run creates the file and the second must accept what the first wrote. The file also
// remembers its preset, so opening it as a 'U' board fails and names R.
TEST(CliBoardCommands, SimStateFileIsWrittenAndReadBack) {
    test::TempDir dir;
    EXPECT_EQ(RunCli(dir, "--simulate R --sim-state r.sim info").status, 0);
    EXPECT_FALSE(test::ReadFileBytes(dir / "r.sim").empty());
    EXPECT_EQ(RunCli(dir, "--simulate R --sim-state r.sim info").status, 0);
    const CliRun other = RunCli(dir, "--simulate U --sim-state r.sim info");
    EXPECT_NE(other.status, 0);
    EXPECT_NE(other.err.find("preset R"), std::string::npos);
}

TEST(CliBoardCommands, ABoardThatMayNotBeOpenedIsNamedWithTheReasonAndTheHint) {
    test::TempDir dir;
    for (const char* command : {"list", "info"}) {
        const CliRun run = RunCli(dir, std::string("--simulate U --sim-no-access ") + command);
        // The status is 3, the same as when no board is attached; only the text tells the two
        // cases apart.
        EXPECT_EQ(run.status, 3) << command;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_EQ(run.err,
                  "No board found\n"
                  "A board is attached but cannot be opened:\n"
                  "  sim/hidraw1 (16c0:2904): Permission denied\n"
                  "Give your user access to the board with the udev rule (see the README) or run "
                  "as root, then plug the board in again. If another program holds the board, "
                  "close it.\n")
            << command;
    }
}

TEST(CliBoardCommands, ListAndInfoPrintTheSameFactsAsJson) {
    test::TempDir dir;
    const CliRun list = RunCli(dir, "--simulate W list --json");
    ASSERT_EQ(list.status, 0) << list.err;
    // Parsed values are compared, so spacing and the order of the keys do not matter. The version
    // is a plain number here: 0x0501 in the text is 5 * 256 + 1 = 1281.
    EXPECT_EQ(nlohmann::json::parse(list.out), nlohmann::json::parse(R"([{
        "path": "sim/hidraw1", "type": "W", "serial": "WZV000001008", "version": 1281,
        "inputReportLength": 33, "outputReportLength": 33}])"));

    const CliRun info = RunCli(dir, "--simulate U info --json");
    ASSERT_EQ(info.status, 0) << info.err;
    const nlohmann::json parsed = nlohmann::json::parse(info.out);
    EXPECT_EQ(parsed["path"], "sim/hidraw1");
    EXPECT_EQ(parsed["type"], "U");
    // The variant is a string, unlike the version and the report lengths.
    EXPECT_EQ(parsed["variant"], "1");
    EXPECT_EQ(parsed["serial"], "UZV0000010011A");
    EXPECT_EQ(parsed["version"], 0x0603);
    EXPECT_EQ(parsed["inputReportLength"], 33);
    EXPECT_EQ(parsed["outputReportLength"], 33);
    // Every yes/no line of the text, under its key.
    const CliRun text = RunCli(dir, "--simulate U info");
    for (const char* flag : {"TypeR", "TypeCtoF", "TypeUBI", "TypeBIW", "UBIVariant17",
                             "UBIVariant345", "LegacyBoard"}) {
        // A flag counts as set only if its "yes" line is in the text. The JSON key differs just in
        // its first letter, as in "IsTypeR" and "isTypeR"; a missing key makes at() throw, so it
        // cannot pass for a "no".
        const bool yes = text.out.find(std::string("Is") + flag + ": yes\n") != std::string::npos;
        EXPECT_EQ(parsed.at(std::string("is") + flag), yes) << flag;
    }
    EXPECT_EQ(parsed["isUBIVariant17"], true);
    EXPECT_EQ(parsed["doubleSend"], false);
    // The major version is the high byte of 0x0603.
    EXPECT_EQ(parsed["majorVersion"], 6);
}

// The list still prints an empty array, so a script can parse it despite status 3. With no board
// to describe, info prints nothing at all.
TEST(CliBoardCommands, WithoutBoardsTheJsonListIsEmpty) {
    test::TempDir dir;
    const CliRun run = RunCli(dir, "list --json");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::array());
    EXPECT_EQ(run.err, "No board found\n");
    const CliRun info = RunCli(dir, "info --json");
    EXPECT_EQ(info.status, 3);
    EXPECT_EQ(info.out, "");
}

}  // namespace
}  // namespace zelvo
