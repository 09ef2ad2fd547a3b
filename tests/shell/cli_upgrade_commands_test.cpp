/*
 * Runs zelvo-cli as a separate process against simulated boards and checks the exit status,
 * standard output and standard error of its firmware update, restart and clear-binding commands.
 * Each step is one run in a temporary directory. Where a test needs the board to remember an
 * earlier run, both runs name the same --sim-state file, so their order matters: the second starts
 * from what the first left. Tests that rely on versions or builds of the carried images share a
 * fixture that skips them for other images.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "firmware/sample_images.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::RunCli;

// A plain, case-sensitive substring search; callers put "\n" into the part when a match has to sit
// at the start or end of a line.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// GoogleTest builds a new fixture object for each test, so state files last through the runs of
// one test but never reach another.
class CliUpgrade : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running at all, so no expectation is judged
        // against other images.
        if (!EmbeddedFirmwareIsSample()) {
            GTEST_SKIP() << "the expectations follow the sample images";
        }
    }
    test::TempDir dir;
};

// Follows one board per preset through its whole life: old firmware, a declined update, an
// accepted one, then the question asked of a board that is up to date.
TEST_F(CliUpgrade, UpdateFirmwareWritesTheBoardAndShowsProgress) {
    for (const char* preset : {"U", "B", "R"}) {
        SCOPED_TRACE(preset);
        // For "U" this gives "--simulate U --sim-state U.sim ", so the three boards keep separate
        // states; the trailing space lets a command be appended directly.
        const std::string state =
            std::string("--simulate ") + preset + " --sim-state " + preset + ".sim ";
        // A board fresh from the factory runs firmware older than the carried image.
        const CliRun before = RunCli(dir, state + "version");
        EXPECT_EQ(before.status, 0) << before.err;
        EXPECT_TRUE(Contains(before.out, "\ncompare: 1\n")) << before.out;
        // The first line of the version output describes the board; it is kept to show further
        // down that the update changed it.
        const std::string boardBefore = before.out.substr(0, before.out.find('\n'));

        // Neither --yes nor an answer is given, so the question falls to its default of No and the
        // run must end unsuccessfully.
        const CliRun declined = RunCli(dir, state + "update-firmware");
        EXPECT_NE(declined.status, 0);
        EXPECT_TRUE(Contains(declined.err,
                             "Firmware Upgrade: Old firmware detected!\n\nWould you like to "
                             "perform an upgrade?\n\nBoard "))
            << declined.err;
        EXPECT_TRUE(Contains(declined.err, " [No]")) << declined.err;
        // No progress text may appear, which shows that declining ends the command before the
        // upload starts.
        EXPECT_FALSE(Contains(declined.err, "Updating"));

        const CliRun run = RunCli(dir, state + "update-firmware --yes");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Contains(run.out, "status: OK\n")) << run.out;
        EXPECT_TRUE(Contains(run.out, "Firmware version: ")) << run.out;
        // Standard error is a file here: the progress is a line per tenth, not a redrawn bar.
        EXPECT_TRUE(Contains(run.err, "Updating ")) << run.err;
        EXPECT_TRUE(Contains(run.err, ": 100%\n")) << run.err;
        EXPECT_FALSE(Contains(run.err, "\r")) << run.err;

        // The board now runs the image: the versions compare equal, so the question is the
        // careful one.
        const CliRun after = RunCli(dir, state + "version");
        EXPECT_EQ(after.status, 0) << after.err;
        EXPECT_TRUE(Contains(after.out, "\ncompare: 0\n")) << after.out;
        // Equal versions alone could not show that the board's own line is different from the one
        // read before the update.
        EXPECT_NE(after.out.substr(0, after.out.find('\n')), boardBefore) << after.out;
        const CliRun again = RunCli(dir, state + "update-firmware");
        EXPECT_TRUE(Contains(again.err, "Are you sure?\n\nBoard ")) << again.err;
        EXPECT_TRUE(
            Contains(again.err, "\nThe board already runs this firmware. Update again? [No]"))
            << again.err;
    }
}

TEST_F(CliUpgrade, AnImageFileOfTheFamilyReplacesTheBuiltInOne) {
    const std::string file = std::string(ZELVO_SOURCE_DIR) + "/resources/firmware/sample_BI.hex";
    const CliRun run = RunCli(dir, "--simulate U update-firmware --yes --image " + file);
    EXPECT_EQ(run.status, 0) << run.err;
    // The B/I sample's build is 21, the U sample's 20.
    EXPECT_TRUE(Contains(run.out, ".21\n")) << run.out;

    const CliRun missing = RunCli(dir, "--simulate U update-firmware --yes --image nothing.hex");
    EXPECT_NE(missing.status, 0);
    EXPECT_TRUE(Contains(missing.err, "Cannot read nothing.hex")) << missing.err;

    // An image of another family does not load: the update fails.
    const std::string elf = std::string(ZELVO_SOURCE_DIR) + "/resources/firmware/sample_L.elf";
    // Unlike the missing file, this one is found, so the failure shows up as a status line on
    // standard output.
    const CliRun wrong = RunCli(dir, "--simulate R update-firmware --yes --image " + elf);
    EXPECT_NE(wrong.status, 0);
    EXPECT_TRUE(Contains(wrong.out, "status: Failed\n")) << wrong.out;
}

TEST_F(CliUpgrade, AnUpdateTheBoardDoesNotRunFailsAndCanBeRunAgain) {
    const std::string state = "--simulate R --sim-state r.sim ";
    // The dropped write is asked for in this run only and is not part of the shared state options,
    // so the second update meets the same damaged board but loses nothing.
    const CliRun run = RunCli(dir, state + "--sim-drop-write 5 update-firmware --yes");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.out, "status: Failed\n")) << run.out;
    EXPECT_FALSE(Contains(run.out, "status: OK")) << run.out;
    // The expected text stops just before the backup's name, which the test does not fix.
    EXPECT_TRUE(Contains(run.err,
                         "Firmware Upgrade: After the update the board reports no "
                         "firmware version.\nThe board's loader refuses the application "
                         "it holds and waits for a good image. Run the update again: it "
                         "needs no working application on the board.\n\nThe settings "
                         "the board held before are saved in the backup "))
        << run.err;
    EXPECT_TRUE(Contains(run.err, "To write them back: zelvo-cli restore ")) << run.err;
    // A separate run reads the state file again, so the board must still be unreadable after the
    // failed program has ended.
    EXPECT_TRUE(Contains(RunCli(dir, state + "version").out, "board: unreadable\n"));

    const CliRun again = RunCli(dir, state + "update-firmware --yes");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(Contains(again.out, "status: OK\n")) << again.out;
    EXPECT_TRUE(Contains(RunCli(dir, state + "version").out, "\ncompare: 0\n"));
}

// Uses no fixture, because nothing here depends on which images are carried: the only
// update-firmware run finds no board.
TEST(CliBoardMaintenance, RestartAndClearBinding) {
    test::TempDir dir;
    EXPECT_EQ(RunCli(dir, "--simulate U restart").status, 0);
    EXPECT_EQ(RunCli(dir, "--simulate U --trace clear-binding --yes").status, 0);
    // Without --yes the window's question is asked on the terminal.
    const CliRun asked = RunCli(dir, "--simulate U clear-binding", "y\n");
    EXPECT_EQ(asked.status, 0) << asked.err;
    // The whole of standard error is compared, so the backup's line must go to standard output.
    EXPECT_EQ(asked.err, "Clear Binding: Clear stored binding ID? [y/N] ");
    // After the backup's line, what it did: the window's closing message as a status line.
    EXPECT_TRUE(Contains(asked.out, "\nstatus: Binding cleared\n")) << asked.out;
    const CliRun other = RunCli(dir, "--simulate R clear-binding --yes");
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.err, "Board type 'R' keeps no binding; only 'U', 'B' and 'I' boards do\n");
    for (const char* command : {"restart", "clear-binding", "update-firmware --yes"}) {
        // Without --simulate there is no simulated board, and the status must be 3, distinct from
        // the 1 of a refused board type.
        const CliRun none = RunCli(dir, command);
        EXPECT_EQ(none.status, 3) << command;
        EXPECT_EQ(none.err, "No board found\n") << command;
    }
}

TEST_F(CliUpgrade, TheProgressIsALinePerTenthIntoAFileAndABarOnATerminal) {
    const CliRun run = RunCli(dir, "--simulate U update-firmware --yes");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    // Each "%\n" ends one progress line, and the search back for '\n' finds where the line before
    // it ended. With "a\nUpdating X: 10%\n" that newline is at 1 and the percent sign at 16, so 15
    // characters from 2 are kept. On the very first line the search gives npos, and adding 1 wraps
    // to 0, the start of the text.
    for (size_t at = 0; (at = run.err.find("%\n", at)) != std::string::npos; ++at) {
        const size_t start = run.err.rfind('\n', at);
        lines.push_back(run.err.substr(start + 1, at + 1 - (start + 1)));
    }
    // An assertion, since the loop below pairs index 0 with 10% and index 9 with 100%.
    ASSERT_EQ(lines.size(), 10u) << run.err;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string percent = ": " + std::to_string((i + 1) * 10) + "%";
        EXPECT_EQ(lines[i].rfind("Updating ", 0), 0u) << lines[i];
        EXPECT_EQ(lines[i].substr(lines[i].size() - percent.size()), percent) << lines[i];
    }
    EXPECT_FALSE(Contains(run.err, "\r")) << run.err;

    // On a terminal (script(1) gives the program one) the bar is redrawn in place.
    if (std::system("script --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no script(1) to give the program a terminal";
    }
    // The -e option makes script return the command's own exit status; its typescript is discarded
    // and the terminal output is caught in tty.txt.
    const int status = test::RunIn(dir.Path(), "script -qec '" + std::string(ZELVO_BIN_DIR) +
                                                   "/zelvo-cli --simulate U update-firmware "
                                                   "--yes' /dev/null >tty.txt 2>&1 </dev/null");
    EXPECT_EQ(status, 0);
    const std::string tty = test::ReadFileText(dir / "tty.txt");
    EXPECT_TRUE(Contains(tty, "\rUpdating ")) << tty;
    // The closing bracket belongs to the bar; the lines written to a file have a colon before the
    // percentage instead.
    EXPECT_TRUE(Contains(tty, "] 100%")) << tty;
}

}  // namespace
}  // namespace zelvo
