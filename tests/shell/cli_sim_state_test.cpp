/*
 * Starts the programs on state files that are in use, unreadable or absent, and checks how each
 * run ends and what it prints. The lock is tested across two processes: a child run is held
 * part-way while the test itself tries to open the same file through BoardStateStore. The other
 * cases need only a temporary folder, and compare the start of standard error, or the whole of it
 * for the window program.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_store.h"
#include "support/cli_child.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::RunCli;

TEST(CliSimState, TheStateFileIsLockedForTheWholeRun) {
    test::TempDir dir;
    test::CliChild child(dir,
                         {"--simulate", "R", "--sim-state", "r.sim", "--sim-hold", "1", "version"});
    // Waiting for this message puts the two processes in order: the open below would otherwise
    // race the child's own and might get the file first.
    ASSERT_TRUE(child.WaitForError("holding before report 1;")) << child.Error();

    VirtualClock clock;
    sim::Board board(*sim::FindBoardPreset("R"), clock);
    std::string error;
    EXPECT_FALSE(sim::BoardStateStore::Open(board, dir / "r.sim", clock, &error));
    EXPECT_EQ(error.rfind("simulated board busy: ", 0), 0u) << error;

    child.WriteLine();
    const test::CliChild::Ending end = child.Wait();
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_NE(end.out.find("compare: 1"), std::string::npos) << end.out;
    EXPECT_TRUE(sim::BoardStateStore::Open(board, dir / "r.sim", clock, &error)) << error;
}

TEST(CliSimState, AStateFileThatCannotBeReadEndsTheRun) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // An existing file of zero bytes must be refused, not taken for a new board as an absent file
    // is further down.
    test::WriteFileBytes(dir / "empty.sim", {});
    for (const char* file : {"folder", "empty.sim"}) {
        SCOPED_TRACE(file);
        const CliRun run =
            RunCli(dir, std::string("--simulate R --sim-state ") + file + " version");
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.err.rfind(std::string("Cannot read ") + file + ": ", 0), 0u) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // A file that is not there is a board fresh from the factory, kept for the next run.
    EXPECT_EQ(RunCli(dir, "--simulate R --sim-state new.sim version").status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "new.sim"));
}

TEST(ConfigSimState, TheWindowProgramStopsBeforeItsWindowOnAnUnreadableStateFile) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    const int status = test::RunIn(
        dir.Path(), std::string(ZELVO_BIN_DIR) +
                        "/zelvo-config --simulate R --sim-state folder >out.txt 2>err.txt");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(test::ReadFileText(dir / "err.txt"),
              "zelvo-config: Cannot read folder: Is a directory\n");
}

}  // namespace
}  // namespace zelvo
