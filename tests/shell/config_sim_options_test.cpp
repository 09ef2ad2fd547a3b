#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo {
namespace {

// The window program as a child, without a display: what it refuses it says on standard error
// alone, and what it takes brings it as far as its window.
int RunWithoutDisplay(const test::TempDir& dir, const std::string& arguments) {
    return test::RunIn(dir.Path(), "env -u DISPLAY -u WAYLAND_DISPLAY " +
                                       std::string(ZELVO_BIN_DIR) + "/zelvo-config " + arguments +
                                       " >out.txt 2>err.txt");
}

// Options the window program refuses before it opens a window (so without a display).
TEST(ConfigSimOptions, BadSimulationOptionsStopTheWindowProgramBeforeItsWindow) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--simulate U --sim-latency 2x",
         "zelvo-config: --sim-latency needs a number of milliseconds, not \"2x\"\n"},
        {"--sim-real-time", "zelvo-config: --sim-real-time needs --simulate\n"},
        {"--sim-unplug 4", "zelvo-config: --sim-unplug needs --simulate\n"},
        {"--sim-drop-write 5", "zelvo-config: --sim-drop-write needs --simulate\n"},
        {"--simulate U --sim-drop-write 5th",
         "zelvo-config: --sim-drop-write needs a write number, not \"5th\"\n"},
        {"--simulate R --sim-unplug 0 --sim-state b.sim",
         "zelvo-config: --sim-unplug needs a report number from 1 on, not \"0\"\n"},
        {"--simulate none --sim-state b.sim",
         "zelvo-config: --sim-state, --sim-messages, --sim-unplug, --sim-drop-write and "
         "--sim-no-access need a board; --simulate none has none\n"},
        {"--simulate none --sim-unplug 4",
         "zelvo-config: --sim-state, --sim-messages, --sim-unplug, --sim-drop-write and "
         "--sim-no-access need a board; --simulate none has none\n"},
        {"--simulate none --sim-no-access",
         "zelvo-config: --sim-state, --sim-messages, --sim-unplug, --sim-drop-write and "
         "--sim-no-access need a board; --simulate none has none\n"},
        // Arguments the window does not understand, and zelvo-cli's options it does not take.
        {"--bogus",
         "zelvo-config: unknown option \"--bogus\"; zelvo-config --help lists the arguments it "
         "takes\n"},
        {"--simulte U --sim-state b.sim",
         "zelvo-config: unknown option \"--simulte\"; zelvo-config --help lists the arguments "
         "it takes\n"},
        {"--simulate U --sim-state b.sim board.dat",
         "zelvo-config: unexpected argument \"board.dat\"; zelvo-config --help lists the "
         "arguments it takes\n"},
        {"--simulate R --sim-state b.sim --sim-hold 3",
         "zelvo-config: --sim-hold is an option of zelvo-cli only: the window reads no answers "
         "from standard input\n"},
        {"--simulate U,R --sim-state b.sim",
         "zelvo-config: --sim-state is given once for each simulated board: 2 boards, 1 files\n"},
        {"--simulate U,Q --sim-state b.sim --sim-state c.sim",
         "zelvo-config: No simulated board \"Q\"; presets: R, C, U, U1, U4, U6, B, I, W, A, V, "
         "legacy, digit\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        test::TempDir dir;
        EXPECT_EQ(RunWithoutDisplay(dir, c.arguments), 2);
        EXPECT_EQ(test::ReadFileText(dir / "err.txt"), c.message);
        EXPECT_EQ(test::ReadFileText(dir / "out.txt"), "");
        EXPECT_FALSE(std::filesystem::exists(dir / "b.sim"));
    }
}

// The window's historic arguments and every fault of the simulated board it takes get past the
// arguments: only the missing display stops it.
TEST(ConfigSimOptions, ArgumentsTheWindowTakesReachItsWindow) {
    const char* const cases[] = {
        "",
        "-#",
        "-#77 --simulate R",
        "-# 77 --simulate R",
        "--simulate R --sim-state b.sim --sim-drop-write 5 --sim-unplug 40 --sim-latency 2 "
        "--sim-real-time",
        "--simulate U,R --sim-no-access",
    };
    for (const char* arguments : cases) {
        SCOPED_TRACE(arguments);
        test::TempDir dir;
#if ZELVO_BUILD_GUI
        EXPECT_EQ(RunWithoutDisplay(dir, arguments), 1);
        EXPECT_EQ(test::ReadFileText(dir / "err.txt"),
                  "zelvo-config: cannot open the window: no display (is DISPLAY set?)\n");
#else
        // A build without the window says so once it has taken the arguments.
        EXPECT_EQ(RunWithoutDisplay(dir, arguments), 0);
        EXPECT_EQ(test::ReadFileText(dir / "err.txt"), "");
        EXPECT_NE(
            test::ReadFileText(dir / "out.txt").find("This build has no configurator window."),
            std::string::npos);
#endif
    }
}

}  // namespace
}  // namespace zelvo
