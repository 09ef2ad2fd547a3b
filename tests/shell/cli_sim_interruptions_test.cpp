// Runs of the programs cut short from outside: the simulated board's cable pulled, the terminal
// gone or the quit key, and nobody left to read standard output.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "devicelink/protocol.h"
#include "firmware/sample_images.h"
#include "firmware/upload_interrupts.h"
#include "platform/byte_order.h"
#include "platform/clock.h"
#include "simboard/sim_board.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"
#include "support/cli_child.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/traced_reports.h"
#include "test_paths.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::CommitsTo;
using test::RunCli;
using test::TracedReports;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A board of `preset` as the state file holds it.
struct SavedBoard {
    SavedBoard(const std::filesystem::path& file, const std::string& preset)
        : board(*sim::FindBoardPreset(preset), clock) {
        std::string error;
        loaded = sim::LoadBoardState(board, file, &error);
        EXPECT_TRUE(loaded) << error;
    }
    std::vector<uint8_t> SettingsArea() const {
        const sim::MemoryMap& map = board.GetMemory().Map();
        return board.GetMemory().ReadFlash(map.settingsAddress, map.settingsSize);
    }

    VirtualClock clock;
    sim::Board board;
    bool loaded = false;
};

TEST(CliSimUnplug, AWriteCutOffMidWayLeavesThePiecesWrittenAndTheBoardOutOfUpdateMode) {
    test::TempDir dir;
    ASSERT_EQ(RunCli(dir, "--simulate R --sim-state r.sim read -o p.dat").status, 0);
    std::filesystem::copy_file(dir / "r.sim", dir / "learn.sim");
    const std::vector<uint8_t> before = SavedBoard(dir / "r.sim", "R").SettingsArea();

    // The whole write, traced: it is what the cut write starts as.
    const CliRun traced =
        RunCli(dir, "--simulate R --sim-state learn.sim --trace write p.dat --yes");
    ASSERT_EQ(traced.status, 0) << traced.err;
    const std::vector<std::vector<uint8_t>> reports = TracedReports(traced.err);
    const sim::MemoryMap& map = sim::FindBoardPreset("R")->memory;
    const std::vector<uint32_t> commits =
        CommitsTo(reports, map.settingsAddress, map.settingsAddress + map.settingsSize);
    ASSERT_GE(commits.size(), 2u);
    const uint32_t piece = GetLe32(reports[commits[0] - 1], kMemData);
    const std::vector<uint8_t> written = SavedBoard(dir / "learn.sim", "R").SettingsArea();
    ASSERT_NE(written, before);
    // The write puts more than its first piece into the area.
    ASSERT_NE(std::vector<uint8_t>(written.begin() + piece, written.end()),
              std::vector<uint8_t>(written.size() - piece, 0xFF));

    // The cable goes just before the second piece is committed.
    const CliRun cut = RunCli(dir, "--simulate R --sim-state r.sim --sim-unplug " +
                                       std::to_string(commits[1]) + " write p.dat --yes");
    EXPECT_EQ(cut.status, 1) << cut.err;
    EXPECT_TRUE(Contains(cut.out, "backup: ")) << cut.out;

    SavedBoard saved(dir / "r.sim", "R");
    ASSERT_TRUE(saved.loaded);
    EXPECT_FALSE(saved.board.UpdateMode());
    const std::vector<uint8_t> area = saved.SettingsArea();
    ASSERT_EQ(area.size(), written.size());
    EXPECT_TRUE(std::equal(area.begin(), area.begin() + piece, written.begin()));
    EXPECT_EQ(std::vector<uint8_t>(area.begin() + piece, area.end()),
              std::vector<uint8_t>(area.size() - piece, 0xFF));

    // The next run, without the option, meets the board plugged in again and reads it.
    const CliRun next = RunCli(dir, "--simulate R --sim-state r.sim read");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_TRUE(Contains(next.out, "status: OK\n")) << next.out;
}

TEST(CliSimUnplug, AnUploadCutOffMidWayLeavesTheBoardInItsLoaderAtTheNextRun) {
    if (!EmbeddedFirmwareIsSample()) {
        GTEST_SKIP() << "the upload's reports follow the sample images";
    }
    test::TempDir dir;
    const CliRun traced =
        RunCli(dir, "--simulate R --sim-state learn.sim --trace update-firmware --yes");
    ASSERT_EQ(traced.status, 0) << traced.err;
    const std::vector<uint32_t> chunks = test::ApplicationChunkCommits(traced.err, "R");
    ASSERT_GE(chunks.size(), 3u);

    const CliRun cut = RunCli(dir, "--simulate R --sim-state r.sim --sim-unplug " +
                                       std::to_string(chunks[2]) + " update-firmware --yes");
    EXPECT_EQ(cut.status, 1) << cut.err;
    EXPECT_TRUE(Contains(cut.out, "status: Failed\n")) << cut.out;

    const CliRun version = RunCli(dir, "--simulate R --sim-state r.sim version");
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_TRUE(Contains(version.out, "board: unreadable\n")) << version.out;
    EXPECT_TRUE(Contains(version.out, "\ncompare: -1\n")) << version.out;
    SavedBoard saved(dir / "r.sim", "R");
    EXPECT_FALSE(saved.board.UpdateMode());
    EXPECT_FALSE(saved.board.GetBootloader().ApplicationRuns());
}

TEST(CliSimUnplug, TheOptionIsDocumentedAndNeedsASimulatedBoardAndAReportNumber) {
    test::TempDir dir;
    const CliRun help = RunCli(dir, "--help");
    EXPECT_TRUE(Contains(help.out, "--sim-unplug N")) << help.out;
    for (const char* arguments :
         {"--sim-unplug 3 version", "--simulate R --sim-unplug 0 version",
          "--simulate R --sim-unplug x version", "--simulate R --sim-unplug -2 version"}) {
        SCOPED_TRACE(arguments);
        const CliRun run = RunCli(dir, arguments);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_TRUE(Contains(run.err, "--sim-unplug")) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// While an upload holds interrupts, the terminal going away and the quit key count as
// interrupts too: one of them only warns, and the update goes on to its end.
TEST(CliSimSignals, HangUpAndQuitDuringAnUploadAreCountedAsInterrupts) {
    if (!EmbeddedFirmwareIsSample()) {
        GTEST_SKIP() << "the upload's reports follow the sample images";
    }
    test::TempDir dir;
    const CliRun traced =
        RunCli(dir, "--simulate R --sim-state learn.sim --trace update-firmware --yes");
    ASSERT_EQ(traced.status, 0) << traced.err;
    const std::vector<uint32_t> chunks = test::ApplicationChunkCommits(traced.err, "R");
    ASSERT_GE(chunks.size(), 2u);
    // In the second chunk, inside the chunk loop.
    const uint32_t held = chunks[0] + 2;

    for (const int signal : {SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        const std::string state = "board" + std::to_string(signal) + ".sim";
        test::CliChild child(dir, {"--simulate", "R", "--sim-state", state, "--sim-hold",
                                   std::to_string(held), "update-firmware", "--yes"});
        ASSERT_TRUE(child.WaitForError("holding before report " + std::to_string(held) + ";"))
            << child.Error();
        child.Signal(signal);
        child.WriteLine();
        const test::CliChild::Ending end = child.Wait();
        EXPECT_EQ(end.exitCode, 0) << end.signal << end.err;
        EXPECT_TRUE(Contains(end.err, kUploadGoesOnText)) << end.err;
        EXPECT_TRUE(Contains(end.out, "status: OK\n")) << end.out;
    }
}

// Runs `program` in `dir` as RunProgram does, but with standard output a pipe whose reader has
// gone before the program starts; standard error goes to err.txt. Answers the wait status.
int RunWithoutAReader(const test::TempDir& dir, const std::string& program,
                      const std::vector<std::string>& arguments) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return -1;
    }
    ::close(ends[0]);
    const std::string path = std::string(ZELVO_BIN_DIR) + "/" + program;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::string directory = dir.Path().string();
    const std::string stateHome = (dir / "state").string();
    const std::string errFile = (dir / "err.txt").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The test program may ignore SIGPIPE, and exec would hand that on: the program must see
        // the default, which ends it, unless it looks after itself.
        ::signal(SIGPIPE, SIG_DFL);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (err < 0 || in < 0 || ::chdir(directory.c_str()) != 0 ||
            ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1) != 0 || ::dup2(in, STDIN_FILENO) < 0 ||
            ::dup2(ends[1], STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) {
            ::_exit(127);
        }
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = -1;
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

TEST(CliSimBrokenPipe, WithNobodyReadingStandardOutputTheProgramsRunToTheirEnd) {
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"zelvo-cli", {"--simulate", "R", "--sim-state", "board.sim", "read"}},
        // Its backup line goes out before the erase.
        {"zelvo-cli", {"--simulate", "R", "--sim-state", "board.sim", "total-clear", "--yes"}},
        // A write and an update print their backup, progress and status lines into the pipe.
        {"zelvo-cli",
         {"--simulate", "R", "--sim-state", "board.sim", "set", "lock-position=-20", "--yes"}},
        {"zelvo-cli", {"--simulate", "U", "--sim-state", "board.sim", "update-firmware", "--yes"}},
        {"zelvo-config", {"--help"}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) {
            line += (line.empty() ? "" : " ") + argument;
        }
        SCOPED_TRACE(c.program + " " + line);
        test::TempDir piped;
        const CliRun normal = test::RunProgram(piped, c.program, line);
        ASSERT_EQ(normal.status, 0) << normal.err;

        test::TempDir gone;
        const int status = RunWithoutAReader(gone, c.program, c.arguments);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), normal.status) << test::ReadFileText(gone / "err.txt");
        // The board went through the same run, and was saved at its end.
        if (std::filesystem::exists(piped / "board.sim")) {
            EXPECT_EQ(test::ReadFileBytes(gone / "board.sim"),
                      test::ReadFileBytes(piped / "board.sim"));
        }
    }
}

}  // namespace
}  // namespace zelvo
