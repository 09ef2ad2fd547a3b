// --help and --version of both programs.
#include <gtest/gtest.h>

#include <string>

#include "shell/cli/exit_codes.h"
#include "simboard/sim_presets.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "ui/program_version.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::RunProgram;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Standard output is compared whole, so an extra line or a missing final newline fails as well.
TEST(ProgramUsage, VersionNamesTheProgramAndItsVersion) {
    test::TempDir dir;
    for (const std::string program : {"zelvo-cli", "zelvo-config"}) {
        SCOPED_TRACE(program);
        const CliRun run = RunProgram(dir, program, "--version");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, program + " " + ProgramVersion::Text() + "\n");
        EXPECT_EQ(run.err, "");
    }
    // Ties the text to the three numbers: 1, 2 and 3 would have to read "1.2.3".
    EXPECT_EQ(ProgramVersion::Text(), std::to_string(ProgramVersion::kMajor) + "." +
                                          std::to_string(ProgramVersion::kMinor) + "." +
                                          std::to_string(ProgramVersion::kBuild));
}

// Presets and exit codes come from the programs' own tables, so an entry added there without
// appearing in the help fails here.
TEST(ProgramUsage, CliHelpListsThePresetsTheExitCodesAndExamples) {
    test::TempDir dir;
    const CliRun run = RunProgram(dir, "zelvo-cli", "--help");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const sim::BoardPreset& preset : sim::BoardPresets()) {
        // The spaces on both sides keep a one-letter name such as "U" from matching inside a word.
        EXPECT_TRUE(Contains(run.out, "  " + preset.name + " ")) << preset.name;
        EXPECT_TRUE(Contains(run.out, preset.description + "\n")) << preset.name;
    }
    for (const cli::ExitCodeMeaning& meaning : cli::kExitCodeMeanings) {
        EXPECT_TRUE(
            Contains(run.out, "  " + std::to_string(meaning.code) + "  " + meaning.text + "\n"))
            << meaning.text;
    }
    // These parts have no table to be read from, so a renamed option or command must be changed
    // here by hand.
    for (const char* part : {"Examples:\n", "--simulate PRESET", "--sim-state FILE", "--sim-hold N",
                             "--version", "update-firmware", "clear-binding"}) {
        EXPECT_TRUE(Contains(run.out, part)) << part << run.out;
    }

    // A command's own help names its values.
    const CliRun update = RunProgram(dir, "zelvo-cli", "update-firmware --help");
    EXPECT_EQ(update.status, 0) << update.err;
    EXPECT_TRUE(Contains(update.out, "--image FILE")) << update.out;
    // Only the text is checked for this command, not its exit status.
    const CliRun show = RunProgram(dir, "zelvo-cli", "show --help");
    EXPECT_TRUE(Contains(show.out, "file FILE")) << show.out;
}

// The third form puts another option before --help; the help must still be printed and the program
// end with status 0.
TEST(ProgramUsage, ConfigHelpListsEveryArgumentAndThePresets) {
    test::TempDir dir;
    for (const char* help : {"--help", "-h", "--simulate R --help"}) {
        SCOPED_TRACE(help);
        const CliRun run = RunProgram(dir, "zelvo-config", help);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Searching backwards from position 0 can match only at the very start, so the help has to
        // open with the program's name and version.
        EXPECT_EQ(run.out.rfind("zelvo-config " + ProgramVersion::Text(), 0), 0u) << run.out;
        for (const char* part : {"-c FILE", "-# N", "--simulate PRESET", "--sim-state FILE",
                                 "--sim-messages FILE", "--help", "--version"}) {
            EXPECT_TRUE(Contains(run.out, part)) << part;
        }
        // Names alone are checked here, while the zelvo-cli test also wants each description.
        for (const sim::BoardPreset& preset : sim::BoardPresets()) {
            EXPECT_TRUE(Contains(run.out, "  " + preset.name + " ")) << preset.name;
        }
    }
}

}  // namespace
}  // namespace zelvo
