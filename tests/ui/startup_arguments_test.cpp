/*
 * Checks the three ways the start-up code looks at the raw argument list: joined into one text,
 * searched for the encoder switch, and searched for the first argument the window does not take.
 * The last check yields either nothing or a complete message for the user. The tables pair an
 * argument list with its expected result and use the joined text to label a failing case. A last
 * test holds the help text against the fault options.
 */
#include "ui/startup_arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zelvo {
namespace {

TEST(StartupArguments, JoinedWithSingleBlanksWithoutProgramName) {
    const char* argv[] = {"zelvo-config", "-c", "my", "file.bin"};
    EXPECT_EQ(JoinArguments(4, argv), "-c my file.bin");
    const char* none[] = {"zelvo-config"};
    EXPECT_EQ(JoinArguments(1, none), "");
    // An empty argument keeps its place: "-c", "" and "x" are joined by two blanks, which end up
    // side by side.
    const char* empty[] = {"zelvo-config", "-c", "", "x"};
    EXPECT_EQ(JoinArguments(4, empty), "-c  x");
}

TEST(StartupArguments, OnlyAnArgumentThatIsExactlyDashCSelectsTheEncoder) {
    struct Case {
        std::vector<const char*> argv;
        bool encoder;
    };
    // The switch may stand at any position after the program name, but the whole argument has to
    // match, case included. "-c " with its blank, "-cfw.bin" and "-C" are therefore other
    // arguments, and "fw-c.bin" merely contains the letters.
    const Case cases[] = {
        {{"zelvo-config", "-c", "fw.bin"}, true},
        {{"zelvo-config", "-#77", "-c"}, true},
        {{"zelvo-config", "go", "fw-c.bin"}, false},
        {{"zelvo-config", "--simulate", "U", "--sim-state", "my-config.bin"}, false},
        {{"zelvo-config", "-c "}, false},
        {{"zelvo-config", "-cfw.bin"}, false},
        {{"zelvo-config", "-C", "fw.bin"}, false},
        {{"zelvo-config", "-#77"}, false},
        {{"zelvo-config"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsEncoderMode(static_cast<int>(c.argv.size()), c.argv.data()), c.encoder)
            << JoinArguments(static_cast<int>(c.argv.size()), c.argv.data());
    }
}

// The window program's historic arguments keep their meaning; everything else it names.
TEST(StartupArguments, TheWindowTakesItsOwnArgumentsAndNamesTheFirstItDoesNot) {
    // Ends the messages about unknown and unexpected arguments. Those about options of zelvo-cli
    // give a reason of their own instead.
    const std::string help = "; zelvo-config --help lists the arguments it takes";
    struct Case {
        std::vector<const char*> argv;
        // Empty when the window takes the whole list, otherwise the full message, compared word
        // for word.
        std::optional<std::string> refusal;
    };
    // The wording depends on the leading dash: "--bogus" and "-cfw.bin" are unknown options, while
    // "board.dat" and a lone "-" are unexpected arguments. After "-#" a separate "77" or "-5" is
    // taken as its number, but "x" is not and gets refused. An option's value is skipped unread,
    // which is why "--u.sim" passes after --sim-state.
    const Case cases[] = {
        {{"zelvo-config"}, std::nullopt},
        // The factory option and its number, joined or apart, with or without a sign.
        {{"zelvo-config", "-#"}, std::nullopt},
        {{"zelvo-config", "-#77"}, std::nullopt},
        {{"zelvo-config", "-#", "77"}, std::nullopt},
        {{"zelvo-config", "-#", "-5", "--simulate", "R"}, std::nullopt},
        // The encoder mode owns every argument.
        {{"zelvo-config", "fw.bin", "-c", "--bogus"}, std::nullopt},
        {{"zelvo-config", "--help", "-h", "--version"}, std::nullopt},
        // Every simulation option with its value, values that look like options included.
        {{"zelvo-config", "--simulate", "U,R", "--sim-state", "--u.sim", "--sim-state", "r.sim",
          "--sim-messages", "m.txt", "--sim-latency", "3", "--sim-unplug", "40", "--sim-drop-write",
          "5", "--sim-no-access", "--sim-real-time"},
         std::nullopt},
        // A value missing at the end is for the simulation options to name.
        {{"zelvo-config", "--simulate"}, std::nullopt},
        {{"zelvo-config", "--bogus"}, "unknown option \"--bogus\"" + help},
        {{"zelvo-config", "--simulte", "U"}, "unknown option \"--simulte\"" + help},
        {{"zelvo-config", "--simulate", "U", "--sim-latency=5"},
         "unknown option \"--sim-latency=5\"" + help},
        {{"zelvo-config", "-cfw.bin"}, "unknown option \"-cfw.bin\"" + help},
        {{"zelvo-config", "-#", "x"}, "unexpected argument \"x\"" + help},
        {{"zelvo-config", "board.dat"}, "unexpected argument \"board.dat\"" + help},
        {{"zelvo-config", "-"}, "unexpected argument \"-\"" + help},
        {{"zelvo-config", "--simulate", "R", "--sim-hold", "3"},
         "--sim-hold is an option of zelvo-cli only: the window reads no answers from standard "
         "input"},
        {{"zelvo-config", "--sim-stats"},
         "--sim-stats is an option of zelvo-cli only: the window prints no summary when it ends"},
        {{"zelvo-config", "--board", "RZV000001001A01"},
         "--board is an option of zelvo-cli only: the window's board is chosen with Tools > "
         "Choose Board..."},
        {{"zelvo-config", "--trace"},
         "--trace is an option of zelvo-cli only: the window's diagnostics are switched on by the "
         "file debug.cmd or the key F8"},
        {{"zelvo-config", "--no-backup"},
         "--no-backup is an option of zelvo-cli only: the window backs a board up before every "
         "change"},
        // The first one counts.
        {{"zelvo-config", "--one", "--two"}, "unknown option \"--one\"" + help},
    };
    for (const Case& c : cases) {
        const int argc = static_cast<int>(c.argv.size());
        // Comparing the optionals catches a missing refusal, an unwanted one and a wrong text
        // alike.
        EXPECT_EQ(FindArgumentNotTaken(argc, c.argv.data()), c.refusal)
            << JoinArguments(argc, c.argv.data());
    }
}

TEST(StartupArguments, HelpListsEveryFaultOfTheSimulatedBoardThatTheWindowTakes) {
    const std::string help = ConfigHelpText();
    // The N is part of the searched text, so the help has to show that the first two options take
    // a value.
    for (const char* option : {"--sim-unplug N", "--sim-drop-write N", "--sim-no-access"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace zelvo
