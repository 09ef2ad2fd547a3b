// zelvo-cli meets a board whose last change did not finish: it says so, names the way back, and
// `recover` takes it — after a pulled cable, and after the terminal went away in the middle.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "devicelink/protocol.h"
#include "firmware/upload_interrupts.h"
#include "simboard/sim_board.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"
#include "support/cli_child.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/traced_reports.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::RunCli;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::vector<uint8_t> SettingsAreaIn(const std::filesystem::path& file) {
    VirtualClock clock;
    sim::Board board(*sim::FindBoardPreset("R"), clock);
    std::string error;
    EXPECT_TRUE(sim::LoadBoardState(board, file, &error)) << error;
    const sim::MemoryMap& map = board.GetMemory().Map();
    return board.GetMemory().ReadFlash(map.settingsAddress, map.settingsSize);
}

// An R board with its settings read once, and the reports of a `set` on it learnt from a traced
// run on a copy: where its erase and its commits to the settings area go.
class CliRecovery : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(RunCli(dir, "--simulate R --sim-state r.sim read").status, 0);
        std::filesystem::copy_file(dir / "r.sim", dir / "learn.sim");
        before = SettingsAreaIn(dir / "r.sim");
        const CliRun traced =
            RunCli(dir, "--simulate R --sim-state learn.sim --trace " + std::string(kSet));
        ASSERT_EQ(traced.status, 0) << traced.err;
        meant = SettingsAreaIn(dir / "learn.sim");
        ASSERT_NE(before, meant);
        const std::vector<std::vector<uint8_t>> reports = test::TracedReports(traced.err);
        const sim::MemoryMap& map = sim::FindBoardPreset("R")->memory;
        const uint32_t end = map.settingsAddress + map.settingsSize;
        commits = test::CommitsTo(reports, map.settingsAddress, end);
        erases = test::MemoryReportsTo(reports, MEM_ERASE | 0x01, map.settingsAddress, end);
        ASSERT_GE(commits.size(), 2u);
        ASSERT_FALSE(erases.empty());
        // The files of the backup and the record go to the same state folder in every run.
        std::filesystem::remove_all(dir / "state");
    }

    static constexpr const char* kSet = "set lock-position=-20 --yes";
    test::TempDir dir;
    std::vector<uint8_t> before;
    std::vector<uint8_t> meant;
    std::vector<uint32_t> commits;
    std::vector<uint32_t> erases;
};

TEST_F(CliRecovery, AWriteCutOffIsNamedByTheNextCommandAndRecoverPutsTheSettingsBack) {
    const CliRun cut = RunCli(dir, "--simulate R --sim-state r.sim --sim-unplug " +
                                       std::to_string(commits[1]) + " " + kSet);
    ASSERT_EQ(cut.status, 1) << cut.err;
    ASSERT_NE(SettingsAreaIn(dir / "r.sim"), before);

    // Any command on the board tells of it, with the exact restore command.
    const CliRun next = RunCli(dir, "--simulate R --sim-state r.sim version");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_TRUE(Contains(next.err, "The last settings write on this board (")) << next.err;
    EXPECT_TRUE(Contains(next.err, ") did not finish. Write back the settings saved before it?"))
        << next.err;
    EXPECT_TRUE(Contains(next.err, "Run: zelvo-cli restore RZV000001001A01/")) << next.err;

    // Without --yes the question is answered No and nothing changes.
    const CliRun declined = RunCli(dir, "--simulate R --sim-state r.sim recover", "\n");
    EXPECT_EQ(declined.status, 4) << declined.err;

    const CliRun recovered = RunCli(dir, "--simulate R --sim-state r.sim recover --yes");
    EXPECT_EQ(recovered.status, 0) << recovered.err;
    EXPECT_TRUE(Contains(recovered.out, "status: OK\n")) << recovered.out;
    EXPECT_EQ(SettingsAreaIn(dir / "r.sim"), before);

    // The record is closed: nothing more to tell or to do.
    const CliRun quiet = RunCli(dir, "--simulate R --sim-state r.sim version");
    EXPECT_FALSE(Contains(quiet.err, "did not finish")) << quiet.err;
    const CliRun again = RunCli(dir, "--simulate R --sim-state r.sim recover --yes");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(Contains(again.out, "Nothing to recover")) << again.out;
}

TEST_F(CliRecovery, AnUpdateCutOffIsOfferedAgain) {
    const CliRun traced =
        RunCli(dir, "--simulate R --sim-state learn.sim --trace update-firmware --yes");
    ASSERT_EQ(traced.status, 0) << traced.err;
    const std::vector<uint32_t> chunks = test::ApplicationChunkCommits(traced.err, "R");
    ASSERT_GE(chunks.size(), 3u);
    std::filesystem::remove_all(dir / "state");

    const CliRun cut = RunCli(dir, "--simulate R --sim-state r.sim --sim-unplug " +
                                       std::to_string(chunks[2]) + " update-firmware --yes");
    ASSERT_EQ(cut.status, 1) << cut.err;
    const CliRun next = RunCli(dir, "--simulate R --sim-state r.sim version");
    EXPECT_TRUE(Contains(next.err, "The last firmware update on this board (")) << next.err;
    EXPECT_TRUE(Contains(next.err, "Run: zelvo-cli update-firmware")) << next.err;

    const CliRun recovered = RunCli(dir, "--simulate R --sim-state r.sim recover --yes");
    EXPECT_EQ(recovered.status, 0) << recovered.err;
    EXPECT_TRUE(
        Contains(RunCli(dir, "--simulate R --sim-state r.sim version").out, "\ncompare: 0\n"));
}

// The terminal closed during a write: one hang-up only warns, two stop the write after its erase
// with the board out of its update mode, and `recover` puts the settings back. Each hang-up comes
// at a hold of its own, in the erase of the first and the last page, so that the second cannot
// merge with a first one still pending.
TEST_F(CliRecovery, HangUpsDuringAWriteLeaveTheBoardRecoverable) {
    ASSERT_GE(erases.size(), 2u);
    for (const int hangUps : {1, 2}) {
        SCOPED_TRACE(hangUps);
        std::filesystem::copy_file(dir / "r.sim", dir / "held.sim",
                                   std::filesystem::copy_options::overwrite_existing);
        const std::vector<uint32_t> holds = {erases.front(), erases.back()};
        std::vector<std::string> arguments = {"--simulate", "R", "--sim-state", "held.sim"};
        for (const uint32_t hold : holds) {
            arguments.push_back("--sim-hold");
            arguments.push_back(std::to_string(hold));
        }
        for (const char* argument : {"set", "lock-position=-20", "--yes"}) {
            arguments.push_back(argument);
        }
        test::CliChild child(dir, arguments);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(
                child.WaitForError("holding before report " + std::to_string(holds[i]) + ";"))
                << child.Error();
            if (i < hangUps) {
                child.Signal(SIGHUP);
            }
            child.WriteLine();
        }
        const test::CliChild::Ending end = child.Wait();
        EXPECT_EQ(end.signal, 0);
        EXPECT_TRUE(Contains(end.err, kSettingsGoesOnText)) << end.err;
        if (hangUps == 1) {
            EXPECT_EQ(end.exitCode, 0) << end.err;
            EXPECT_EQ(SettingsAreaIn(dir / "held.sim"), meant);
            continue;
        }
        EXPECT_EQ(end.exitCode, 1) << end.err;
        EXPECT_TRUE(Contains(end.err, kSettingsStopsText)) << end.err;
        EXPECT_TRUE(Contains(end.err, kSettingsStoppedText)) << end.err;
        const CliRun recovered = RunCli(dir, "--simulate R --sim-state held.sim recover --yes");
        EXPECT_EQ(recovered.status, 0) << recovered.err;
        EXPECT_TRUE(Contains(recovered.out, "status: OK\n")) << recovered.out << recovered.err;
        EXPECT_EQ(SettingsAreaIn(dir / "held.sim"), before);
    }
}

}  // namespace
}  // namespace zelvo
