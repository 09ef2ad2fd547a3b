// zelvo-cli with two boards attached: --board picks one by serial number or by path, a command
// that changes a board refuses to guess which, and a read says which board it read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devicelink/protocol.h"
#include "simboard/sim_presets.h"
#include "support/cli_learn.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/traced_reports.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::RunCli;

constexpr const char* kSerialU = "UZV0000010011A";
constexpr const char* kSerialR = "RZV000001001A01";

// A 'U' board (sim/hidraw1) and an 'R' board (sim/hidraw2), each kept in its own state file.
class TwoBoardsAttached : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first run leaves both boards' state files, as the factory made the boards.
        ASSERT_EQ(Run("list").status, 0);
        u_ = test::ReadFileBytes(dir_ / "u.sim");
        r_ = test::ReadFileBytes(dir_ / "r.sim");
        ASSERT_FALSE(u_.empty());
        ASSERT_FALSE(r_.empty());
    }
    CliRun Run(const std::string& arguments) {
        return RunCli(dir_, "--simulate U,R --sim-state u.sim --sim-state r.sim " + arguments);
    }
    bool UChanged() { return test::ReadFileBytes(dir_ / "u.sim") != u_; }
    bool RChanged() { return test::ReadFileBytes(dir_ / "r.sim") != r_; }

    test::TempDir dir_;
    std::vector<uint8_t> u_;
    std::vector<uint8_t> r_;
};

TEST_F(TwoBoardsAttached, ListShowsBothInTheOrderTheyAreAttached) {
    const CliRun run = Run("list");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("sim/hidraw1  type U  serial ") + kSerialU +
                           "  version 0x0603  input 33  output 33\n" +
                           "sim/hidraw2  type R  serial " + kSerialR +
                           "  version 0x0700  input 64  output 64\n");
}

TEST_F(TwoBoardsAttached, ACommandThatChangesABoardRefusesWithoutBoard) {
    ASSERT_EQ(Run("--board sim/hidraw1 read -o u.dat").status, 0);
    const std::string text = "[set 1]\nhold-time=2\n";
    test::WriteFileBytes(dir_ / "hold.txt", std::vector<uint8_t>(text.begin(), text.end()));
    // A change with --board leaves a backup to restore.
    ASSERT_EQ(Run("--board sim/hidraw1 set hold-time=2 --yes").status, 0);
    u_ = test::ReadFileBytes(dir_ / "u.sim");
    std::string backup;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / "state")) {
        if (entry.path().extension() == ".area") {
            backup = entry.path().string();
        }
    }
    ASSERT_FALSE(backup.empty());
    const std::string restore = "restore " + backup;
    const char* commands[] = {
        "write u.dat --yes",   "set hold-time=2 --yes", "apply hold.txt --yes",
        "total-clear --yes",   "update-firmware --yes", "restart",
        "clear-binding --yes", "recover --yes",         restore.c_str(),
    };
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        const CliRun run = Run(command);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("2 boards are attached; name the one to change with --board"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(std::string("sim/hidraw1  type U  serial ") + kSerialU),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(std::string("sim/hidraw2  type R  serial ") + kSerialR),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_FALSE(UChanged());
        EXPECT_FALSE(RChanged());
    }
}

TEST_F(TwoBoardsAttached, BoardBySerialOrPathChangesThatBoardOnly) {
    CliRun run = Run(std::string("--board ") + kSerialR + " set hold-time=2 --yes");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(RChanged());
    EXPECT_FALSE(UChanged());
    EXPECT_EQ(Run(std::string("--board ") + kSerialR + " get hold-time").out, "hold-time=2 secs\n");
    // The untouched board's hold time is still a fresh board's 0, shown raw.
    EXPECT_EQ(Run("--board sim/hidraw1 get hold-time").out, "hold-time=0x0000\n");

    r_ = test::ReadFileBytes(dir_ / "r.sim");
    run = Run("--board sim/hidraw1 set hold-time=3 --yes");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(UChanged());
    EXPECT_FALSE(RChanged());
    EXPECT_EQ(Run(std::string("--board ") + kSerialU + " get hold-time").out, "hold-time=3 secs\n");
}

TEST_F(TwoBoardsAttached, AReadWithoutBoardSaysWhichBoardItRead) {
    const CliRun run = Run("read");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(std::string("Using the first of 2 attached boards (--board picks "
                                       "another): sim/hidraw1  type U  serial ") +
                           kSerialU),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find(std::string("serial: ") + kSerialU), std::string::npos) << run.out;
    // Told which board, it says nothing of the other.
    const CliRun named = Run("--board sim/hidraw2 read");
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.err.find("Using the first"), std::string::npos) << named.err;
    EXPECT_NE(named.out.find(std::string("serial: ") + kSerialR), std::string::npos) << named.out;
}

TEST_F(TwoBoardsAttached, ABoardThatIsNotAttachedIsNoBoard) {
    const CliRun run = Run("--board RZV999 total-clear --yes");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("No attached board has the serial number or path \"RZV999\""),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(kSerialU), std::string::npos) << run.err;
    EXPECT_FALSE(UChanged());
    EXPECT_FALSE(RChanged());
}

TEST(CliSeveralSimulatedBoards, EachBoardHasItsOwnSerialAndStateFile) {
    test::TempDir dir;
    CliRun run = RunCli(dir, "--simulate U,U list");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("serial UZV0000010011A "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("serial UZV0000010211A "), std::string::npos) << run.out;

    run = RunCli(dir, "--simulate U,R --sim-state only-one.sim list");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.err, "--sim-state is given once for each simulated board: 2 boards, 1 files\n");
    run = RunCli(dir, "--simulate U,,R list");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("No simulated board \"\""), std::string::npos) << run.err;
}

// With several boards attached, the notice of an unfinished change names the board in the
// commands it suggests: without --board they would refuse to guess which board to change.
TEST_F(TwoBoardsAttached, TheRecoveryNoticeNamesTheBoard) {
    // Where the write's erase comes on the 'R' board, learnt from a traced run on a copy of it.
    const std::string set = "set hold-time=2 --yes";
    const std::vector<uint32_t> erases = test::LearnSettingsErases(dir_, "R", "r.sim", set);
    ASSERT_FALSE(erases.empty());
    std::filesystem::remove_all(dir_ / "state");

    const CliRun cut = Run("--board " + std::string(kSerialR) + " --sim-unplug " +
                           std::to_string(erases[0] + 1) + " " + set);
    ASSERT_NE(cut.status, 0) << cut.err;
    const CliRun next = Run("--board sim/hidraw2 get hold-time");
    const std::string board = std::string("zelvo-cli --board ") + kSerialR;
    EXPECT_NE(next.err.find("Run: " + board + " restore "), std::string::npos) << next.err;
    EXPECT_NE(next.err.find("(or: " + board + " recover --yes)"), std::string::npos) << next.err;
    // The command as suggested runs.
    const CliRun recovered = Run(std::string("--board ") + kSerialR + " recover --yes");
    EXPECT_EQ(recovered.status, 0) << recovered.err;
    EXPECT_NE(recovered.out.find("status: OK"), std::string::npos) << recovered.out;
    EXPECT_FALSE(UChanged());
}

}  // namespace
}  // namespace zelvo
