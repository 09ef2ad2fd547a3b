/*
 * Runs the version, read and total-clear commands on simulated boards and compares their output,
 * exit status and files with what is expected. Where a test takes several steps, the --sim-state
 * file carries the board from one run to the next, so the order of the runs matters. Version
 * numbers of the carried image are checked only when it is the sample one; the board's own numbers
 * come from the preset and are checked with any image.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "firmware/sample_images.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::RunCli;

TEST(CliVersion, FreshSimulatedBoardIsOlderThanTheCarriedImage) {
    test::TempDir dir;
    const CliRun run = RunCli(dir, "--simulate U --sim-state s.sim version");
    EXPECT_EQ(run.status, 0) << run.err;
    if (EmbeddedFirmwareIsSample()) {
        // The image's own numbers, then (last, so that the lines before keep their places) the
        // image as the board will read it: a 'U' board takes the version word 0x0100 whole.
        EXPECT_EQ(run.out,
                  "board: 1.0.9 generation 1\nimage: 1.0.20 generation 7\ncompare: 1\n"
                  "image-on-board: 1.256.20 generation 7\n");
    } else {
        // With another image only the board's line is known in advance, so the check stops where
        // the image's numbers begin.
        EXPECT_EQ(run.out.rfind("board: 1.0.9 generation 1\nimage: ", 0), 0u) << run.out;
    }

    const CliRun json = RunCli(dir, "--simulate R --sim-state r.sim version --json");
    EXPECT_EQ(json.status, 0) << json.err;
    const nlohmann::json parsed = nlohmann::json::parse(json.out);
    EXPECT_EQ(parsed["board"],
              (nlohmann::json{{"major", 2}, {"minor", 5}, {"build", 7}, {"generation", 1}}));
    if (EmbeddedFirmwareIsSample()) {
        EXPECT_EQ(parsed["image"],
                  (nlohmann::json{{"major", 2}, {"minor", 7}, {"build", 40}, {"generation", 7}}));
        // The result is 1 when the image is newer: 2.7.40 against 2.5.7 is decided by the minor
        // number, 7 over 5.
        EXPECT_EQ(parsed["compare"], 1);
        // Family R boards read the version word as the image does.
        EXPECT_EQ(parsed["image-on-board"], parsed["image"]);
    }
}

// After the update the board and the image name one firmware by one number; the update's next
// question says the board runs it already.
TEST(CliVersion, AfterAnUpdateTheUBoardAndTheImageReadAlike) {
    if (!EmbeddedFirmwareIsSample()) {
        GTEST_SKIP() << "the versions follow the sample images";
    }
    test::TempDir dir;
    // Even with --yes the question is written to standard error, with the answer taken, which is
    // how the test sees both versions.
    const CliRun update = RunCli(dir, "--simulate U --sim-state s.sim update-firmware --yes");
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_NE(update.err.find("Board 1.0.9, new 1.256.20 [Yes]"), std::string::npos) << update.err;

    const CliRun run = RunCli(dir, "--simulate U --sim-state s.sim version");
    EXPECT_EQ(run.status, 0) << run.err;
    // The comparison goes by the image as the board reads it: 1.256.20 equals 1.256.20 and gives
    // 0, where the image's own 1.0.20 would differ in the minor number. The generations, 1 and 7,
    // still differ, so they do not count towards the result.
    EXPECT_EQ(run.out,
              "board: 1.256.20 generation 1\nimage: 1.0.20 generation 7\ncompare: 0\n"
              "image-on-board: 1.256.20 generation 7\n");
    const CliRun json = RunCli(dir, "--simulate U --sim-state s.sim version --json");
    const nlohmann::json parsed = nlohmann::json::parse(json.out);
    EXPECT_EQ(parsed["image-on-board"],
              (nlohmann::json{{"major", 1}, {"minor", 256}, {"build", 20}, {"generation", 7}}));
    EXPECT_EQ(parsed["image"],
              (nlohmann::json{{"major", 1}, {"minor", 0}, {"build", 20}, {"generation", 7}}));

    // Without --yes an update to the same version falls to No, and the run reports that with exit
    // status 4 rather than success.
    const CliRun again = RunCli(dir, "--simulate U --sim-state s.sim update-firmware");
    EXPECT_EQ(again.status, 4);
    EXPECT_NE(again.err.find("Board 1.256.20, new 1.256.20\nThe board already runs this "
                             "firmware. Update again? [No]"),
              std::string::npos)
        << again.err;
}

TEST(CliVersion, UnreadableBoardAndNoBoard) {
    test::TempDir dir;
    // A board that is there but whose version cannot be read is still a successful run, with -1 as
    // the comparison; having no board at all is an error.
    const CliRun w = RunCli(dir, "--simulate W version");
    EXPECT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.out.rfind("board: unreadable\nimage: ", 0), 0u) << w.out;
    EXPECT_NE(w.out.find("\ncompare: -1\n"), std::string::npos) << w.out;
    const CliRun json = RunCli(dir, "--simulate W version --json");
    EXPECT_TRUE(nlohmann::json::parse(json.out)["board"].is_null());

    const CliRun none = RunCli(dir, "version");
    EXPECT_NE(none.status, 0);
    EXPECT_EQ(none.err, "No board found\n");
}

TEST(CliRead, ShowsWhatTheWindowWouldAfterItsRead) {
    test::TempDir dir;
    const CliRun run = RunCli(dir, "--simulate C read");
    // Searching backwards from position 0 can match only at the very start, so this fixes the
    // order of the opening lines as well as their text.
    EXPECT_EQ(run.status, 0) << run.err;
    // The sets it read follow, one "[set N]" block for each of the seven.
    EXPECT_EQ(run.out.rfind("serial: CZV000001002A01\nFirmware version: 2.5.7\n"
                            "firmware update available\nstatus: OK\n[set 1]\n",
                            0),
              0u)
        << run.out;
    EXPECT_NE(run.out.find("\n[set 7]\nch1-mode=Not Used\n"), std::string::npos) << run.out;

    const CliRun unserved = RunCli(dir, "--simulate V read");
    EXPECT_NE(unserved.status, 0);
    EXPECT_EQ(unserved.err, "Board type 'V' keeps no settings this tool reads or writes\n");
}

// After a Total Clear the board keeps nothing: the read only has the default records, which must
// not take the place of the user's file. A new file gets them, with a word that they are defaults.
TEST(CliRead, ProfileFileIsKeptWhenTheBoardHoldsNoSettings) {
    for (const char* preset : {"R", "U"}) {
        // A new folder for each preset means that b.sim starts as a fresh board and that no
        // profile file is there yet.
        test::TempDir dir;
        const std::string board = std::string("--simulate ") + preset + " --sim-state b.sim ";
        const CliRun fresh = RunCli(dir, board + "read -o defaults.dat");
        EXPECT_EQ(fresh.status, 0) << fresh.err;
        EXPECT_EQ(
            fresh.err,
            "The board keeps no settings (\"No data\"): the file holds the default profiles\n");
        // Gives the board settings of its own, so that the next read saves real records and not
        // the defaults again.
        ASSERT_EQ(RunCli(dir, board + "set lock-position=-20 --yes").status, 0);
        ASSERT_EQ(RunCli(dir, board + "read -o mine.dat").status, 0);
        const std::vector<uint8_t> mine = test::ReadFileBytes(dir / "mine.dat");
        // The two files must differ for the last check to mean anything: were they equal, a read
        // that wrote the defaults over mine.dat would go unnoticed.
        ASSERT_NE(mine, test::ReadFileBytes(dir / "defaults.dat"));
        ASSERT_EQ(RunCli(dir, board + "total-clear --yes").status, 0);

        // The same command that wrote mine.dat a moment ago now ends with status 1, because the
        // file exists and the board has only defaults to offer.
        const CliRun read = RunCli(dir, board + "read -o mine.dat");
        EXPECT_EQ(read.status, 1) << preset;
        EXPECT_EQ(read.err,
                  "The board keeps no settings (\"No data\"): mine.dat was left as it was\n");
        EXPECT_EQ(test::ReadFileBytes(dir / "mine.dat"), mine) << preset;
    }
}

TEST(CliTotalClear, AsksOnTheTerminalWithoutYes) {
    test::TempDir dir;
    // The last argument is what the program reads as the typed answer. The question itself goes to
    // standard error, so standard output keeps only results.
    const CliRun declined = RunCli(dir, "--simulate U --sim-state u.sim total-clear", "n\n");
    EXPECT_NE(declined.status, 0);
    EXPECT_NE(declined.err.find("Total Clear to Device: All profiles data\nin Device will be "
                                "deleted!\n\nYou have to choose all profile settings again"),
              std::string::npos)
        << declined.err;
    EXPECT_NE(declined.err.find("[y/N] Not confirmed; the board is unchanged\n"), std::string::npos)
        << declined.err;

    // Uses the same state file as the declined run, so the board is asked about a second time and
    // only the answer differs.
    const CliRun confirmed = RunCli(dir, "--simulate U --sim-state u.sim total-clear", "y\n");
    EXPECT_EQ(confirmed.status, 0) << confirmed.err;
    EXPECT_NE(confirmed.out.find("status: OK\n"), std::string::npos);

    const CliRun yes = RunCli(dir, "--simulate R --sim-state r.sim total-clear --yes");
    EXPECT_EQ(yes.status, 0) << yes.err;
    // Standard error must be wholly empty: with --yes the warning and the question are left out,
    // not just answered.
    EXPECT_EQ(yes.err, "");
    EXPECT_NE(yes.out.find("status: OK\n"), std::string::npos);
}

}  // namespace
}  // namespace zelvo
