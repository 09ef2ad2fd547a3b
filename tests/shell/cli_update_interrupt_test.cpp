#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/sample_images.h"
#include "firmware/upload_interrupts.h"
#include "support/cli_child.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::CliChild;
using test::CliRun;
using test::RunCli;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Where an update of a fresh R board puts its reports (numbered from 1 as the board counts
// them), learnt from a traced run so the tests do not depend on the image's size.
struct UpdateReports {
    uint32_t enterProgramming = 0;
    // The chunk loop's commits.
    std::vector<uint32_t> chunkCommits;
    uint32_t total = 0;
};

UpdateReports LearnUpdateReports(const test::TempDir& dir) {
    const CliRun traced =
        RunCli(dir, "--simulate R --sim-state learn.sim --trace update-firmware --yes");
    EXPECT_EQ(traced.status, 0) << traced.err;
    UpdateReports reports;
    std::istringstream lines(traced.err);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t out = line.find(" out ");
        if (out == std::string::npos) {
            continue;
        }
        ++reports.total;
        std::istringstream hex(line.substr(out + 5));
        std::vector<uint32_t> bytes;
        std::string byte;
        while (bytes.size() < 9 && hex >> byte) {
            bytes.push_back(static_cast<uint32_t>(std::stoul(byte, nullptr, 16)));
        }
        if (bytes.size() < 9) {
            continue;
        }
        const uint32_t address = bytes[5] | bytes[6] << 8 | bytes[7] << 16 | bytes[8] << 24;
        if (bytes[3] == 0xF1 && address == 0x00020220 && reports.enterProgramming == 0) {
            reports.enterProgramming = reports.total;
        }
        // Commits below the settings area are the application's chunks.
        if (bytes[3] == 0xA1 && address < 0x8003F000) {
            reports.chunkCommits.push_back(reports.total);
        }
    }
    return reports;
}

class CliUpdateInterrupt : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!EmbeddedFirmwareIsSample()) {
            GTEST_SKIP() << "the report numbers follow the sample images";
        }
        reports = LearnUpdateReports(dir);
        ASSERT_GE(reports.chunkCommits.size(), 5u);
        ASSERT_GT(reports.enterProgramming, 0u);
    }

    std::vector<std::string> UpdateHeldAt(std::vector<uint32_t> holds) const {
        std::vector<std::string> arguments = {"--simulate", "R", "--sim-state", "r.sim"};
        for (const uint32_t hold : holds) {
            arguments.push_back("--sim-hold");
            arguments.push_back(std::to_string(hold));
        }
        arguments.push_back("update-firmware");
        arguments.push_back("--yes");
        return arguments;
    }
    static std::string Holding(uint32_t report) {
        return "simulated board: holding before report " + std::to_string(report) +
               "; press Enter to go on\n";
    }
    std::string Version() const {
        return RunCli(dir, "--simulate R --sim-state r.sim version").out;
    }

    test::TempDir dir;
    UpdateReports reports;
};

TEST_F(CliUpdateInterrupt, OneInterruptOnlyWarnsAndTheUpdateGoesOnToItsEnd) {
    // Held in the second chunk, while the interrupt comes.
    const uint32_t held = reports.chunkCommits[0] + 2;
    CliChild child(dir, UpdateHeldAt({held}));
    ASSERT_TRUE(child.WaitForError(Holding(held))) << child.Error();
    child.Signal(SIGTERM);
    child.WriteLine();
    const CliChild::Ending end = child.Wait();
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_TRUE(Contains(end.err, kUploadGoesOnText)) << end.err;
    EXPECT_FALSE(Contains(end.err, kUploadStopsText)) << end.err;
    EXPECT_TRUE(Contains(end.out, "status: OK\n")) << end.out;
    EXPECT_TRUE(Contains(Version(), "\ncompare: 0\n"));
}

TEST_F(CliUpdateInterrupt, ASecondInterruptStopsTheUploadAndAFullUpdateBringsTheBoardBack) {
    const uint32_t first = reports.chunkCommits[0] + 2;
    const uint32_t second = reports.chunkCommits[2] + 2;
    CliChild child(dir, UpdateHeldAt({first, second}));
    ASSERT_TRUE(child.WaitForError(Holding(first))) << child.Error();
    child.Signal(SIGINT);
    child.WriteLine();
    ASSERT_TRUE(child.WaitForError(Holding(second))) << child.Error();
    // The first interrupt was judged between the chunks before the second hold.
    EXPECT_TRUE(Contains(child.Error(), kUploadGoesOnText)) << child.Error();
    child.Signal(SIGINT);
    child.WriteLine();
    const CliChild::Ending end = child.Wait();
    EXPECT_EQ(end.exitCode, 1) << end.err;
    EXPECT_TRUE(Contains(end.err, kUploadStopsText)) << end.err;
    EXPECT_TRUE(Contains(end.err, kUploadStoppedText)) << end.err;
    EXPECT_TRUE(Contains(end.out, "status: Failed\n")) << end.out;

    // The board stays in its loader: no version block to read, in this run's state and the next.
    const std::string halfWritten = Version();
    EXPECT_TRUE(Contains(halfWritten, "board: unreadable\n")) << halfWritten;
    EXPECT_TRUE(Contains(halfWritten, "\ncompare: -1\n")) << halfWritten;

    const CliRun again = RunCli(dir, "--simulate R --sim-state r.sim update-firmware --yes");
    EXPECT_EQ(again.status, 0) << again.err;
    // The update did not finish and the board's version cannot be read: the question says so.
    EXPECT_TRUE(Contains(again.err,
                         "The last firmware update on this board did not finish; the board may "
                         "not work until it is updated. Update now?\n\nBoard ?, new "))
        << again.err;
    EXPECT_TRUE(Contains(again.err, " [Yes]")) << again.err;
    EXPECT_TRUE(Contains(Version(), "\ncompare: 0\n"));
}

TEST_F(CliUpdateInterrupt, OutsideTheChunkLoopAnInterruptEndsTheProgramAsUsual) {
    // Before the first chunk, and in the version read once the board is back.
    for (const uint32_t held : {reports.enterProgramming, reports.total}) {
        SCOPED_TRACE(held);
        // A fresh update each time: one that finishes the update the first run left open takes
        // no backup, so its reports are numbered otherwise.
        std::filesystem::remove_all(dir / "state");
        CliChild child(dir, UpdateHeldAt({held}));
        ASSERT_TRUE(child.WaitForError(Holding(held))) << child.Error();
        child.Signal(SIGINT);
        const CliChild::Ending end = child.Wait();
        EXPECT_EQ(end.signal, SIGINT) << end.exitCode << end.err;
    }
}

}  // namespace
}  // namespace zelvo
