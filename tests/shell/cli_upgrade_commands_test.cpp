#include <gtest/gtest.h>

#include <string>

#include "firmware/sample_images.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::RunCli;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CliUpgrade : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!EmbeddedFirmwareIsSample()) {
            GTEST_SKIP() << "the expectations follow the sample images";
        }
    }
    test::TempDir dir;
};

TEST_F(CliUpgrade, UpdateFirmwareWritesTheBoardAndShowsProgress) {
    for (const char* preset : {"U", "B", "R"}) {
        SCOPED_TRACE(preset);
        const std::string state =
            std::string("--simulate ") + preset + " --sim-state " + preset + ".sim ";
        // A board fresh from the factory runs firmware older than the carried image.
        const CliRun before = RunCli(dir, state + "version");
        EXPECT_EQ(before.status, 0) << before.err;
        EXPECT_TRUE(Contains(before.out, "\ncompare: 1\n")) << before.out;
        const std::string boardBefore = before.out.substr(0, before.out.find('\n'));

        const CliRun declined = RunCli(dir, state + "update-firmware");
        EXPECT_NE(declined.status, 0);
        EXPECT_TRUE(Contains(declined.err,
                             "Firmware Upgrade: Old firmware detected!\n\nWould you like to "
                             "perform an upgrade? [No]"))
            << declined.err;
        EXPECT_FALSE(Contains(declined.err, "Updating"));

        const CliRun run = RunCli(dir, state + "update-firmware --yes");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Contains(run.out, "status: OK\n")) << run.out;
        EXPECT_TRUE(Contains(run.out, "Firmware version: ")) << run.out;
        EXPECT_TRUE(Contains(run.err, "Updating ")) << run.err;
        EXPECT_TRUE(Contains(run.err, "] 100%")) << run.err;

        // The board now runs the image: the versions compare equal, so the question is the
        // careful one.
        const CliRun after = RunCli(dir, state + "version");
        EXPECT_EQ(after.status, 0) << after.err;
        EXPECT_TRUE(Contains(after.out, "\ncompare: 0\n")) << after.out;
        EXPECT_NE(after.out.substr(0, after.out.find('\n')), boardBefore) << after.out;
        const CliRun again = RunCli(dir, state + "update-firmware");
        EXPECT_TRUE(Contains(again.err, "Are you sure? [No]")) << again.err;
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
    const CliRun wrong = RunCli(dir, "--simulate R update-firmware --yes --image " + elf);
    EXPECT_NE(wrong.status, 0);
    EXPECT_TRUE(Contains(wrong.out, "status: Failed\n")) << wrong.out;
}

TEST(CliBoardMaintenance, RestartAndClearBinding) {
    test::TempDir dir;
    EXPECT_EQ(RunCli(dir, "--simulate U restart").status, 0);
    EXPECT_EQ(RunCli(dir, "--simulate U --trace clear-binding").status, 0);
    const CliRun other = RunCli(dir, "--simulate R clear-binding");
    EXPECT_EQ(other.status, 0);
    EXPECT_TRUE(Contains(other.err, "Only 'U', 'B' and 'I' boards")) << other.err;
    for (const char* command : {"restart", "clear-binding", "update-firmware --yes"}) {
        const CliRun none = RunCli(dir, command);
        EXPECT_NE(none.status, 0) << command;
        EXPECT_EQ(none.err, "No board found\n") << command;
    }
}

}  // namespace
}  // namespace zelvo
