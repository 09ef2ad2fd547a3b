/*
 * Checks the figures that --sim-stats adds to standard error, and that asking for them leaves the
 * rest of the output alone. ParseStats turns the line into a map. The first test runs each command
 * without and with a latency, so that the difference between the two maps comes from the transfers
 * alone; the second sets a counted run beside a plain traced one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <string>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::RunCli;

using Stats = std::map<std::string, uint64_t>;

// The fields of the "sim-stats:" line, which must be the last line of standard error.
Stats ParseStats(const std::string& err) {
    static const std::regex kLine(
        "sim-stats: reports-out=(\\d+) reports-in=(\\d+) strings=(\\d+) program-waits-ms=(\\d+) "
        "board-latency-ms=(\\d+) board-timeouts-ms=(\\d+) elapsed-ms=(\\d+)\n$");
    std::smatch match;
    if (!std::regex_search(err, match, kLine)) {
        ADD_FAILURE() << "no sim-stats line at the end of: " << err;
        // Callers must check for the empty map before they index it: operator[] would add zeros,
        // and comparisons such as 0 == 0 would then pass.
        return {};
    }
    const char* names[] = {"out", "in", "strings", "waits", "latency", "timeouts", "elapsed"};
    Stats stats;
    // The names stand in the order of the groups in kLine; match[0] is the whole line, so name i
    // belongs to group i + 1.
    for (size_t i = 0; i < std::size(names); ++i) {
        stats[names[i]] = std::stoull(match[i + 1].str());
    }
    return stats;
}

std::string WithoutBackupLines(const std::string& out) {
    return std::regex_replace(out, std::regex("^backup: [^\n]*\n"), "");
}

TEST(CliSimStats, OnTheVirtualClockTheTimeTakenIsTheWaitsPlusTheTransfers) {
    for (const char* command : {"read", "total-clear --yes", "update-firmware --yes"}) {
        SCOPED_TRACE(command);
        test::TempDir dir;
        const CliRun plain =
            RunCli(dir, std::string("--simulate U --sim-state a.sim --sim-stats ") + command);
        ASSERT_EQ(plain.status, 0) << plain.err;
        // A state file of its own gives this run a fresh board too; on a.sim it would meet what
        // the first run left.
        const CliRun slow =
            RunCli(dir, std::string("--simulate U --sim-state b.sim --sim-latency 1 --sim-stats ") +
                            command);
        ASSERT_EQ(slow.status, 0) << slow.err;
        Stats a = ParseStats(plain.err);
        Stats b = ParseStats(slow.err);
        ASSERT_FALSE(a.empty() || b.empty());

        EXPECT_GT(a["out"], 0u);
        EXPECT_EQ(a["latency"], 0u);
        EXPECT_EQ(a["elapsed"], a["waits"] + a["timeouts"]);
        // The same exchange, each transfer a millisecond longer.
        for (const char* same : {"out", "in", "strings", "waits", "timeouts"}) {
            EXPECT_EQ(a[same], b[same]) << same;
        }
        // The latency is one millisecond for each report out, report in and string: 10, 8 and 2 of
        // them would make 20 ms, and the run 20 ms longer.
        EXPECT_EQ(b["latency"], b["out"] + b["in"] + b["strings"]);
        EXPECT_EQ(b["elapsed"], a["elapsed"] + b["latency"]);
        // Each run names the backup it made before the change; the rest is the same.
        EXPECT_EQ(WithoutBackupLines(plain.out), WithoutBackupLines(slow.out));
    }
}

TEST(CliSimStats, WithoutTheOptionNothingChanges) {
    test::TempDir dir;
    const CliRun traced = RunCli(dir, "--simulate R --trace info");
    const CliRun counted = RunCli(dir, "--simulate R --trace --sim-stats info");
    ASSERT_EQ(traced.status, 0) << traced.err;
    EXPECT_EQ(traced.err.find("sim-stats:"), std::string::npos);
    EXPECT_EQ(counted.out, traced.out);
    // The trace is the same; the line comes after it.
    EXPECT_EQ(counted.err.rfind(traced.err, 0), 0u);
    EXPECT_FALSE(ParseStats(counted.err).empty());
    // Real boards are not counted.
    EXPECT_EQ(RunCli(dir, "--sim-stats list").err.find("sim-stats:"), std::string::npos);
}

}  // namespace
}  // namespace zelvo
