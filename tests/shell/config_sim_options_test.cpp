#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo {
namespace {

// Options the window program refuses before it opens a window (so without a display).
TEST(ConfigSimOptions, BadSimulationOptionsStopTheWindowProgramBeforeItsWindow) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--simulate U --sim-latency 2x",
         "zelvo-config: --sim-latency needs a number of milliseconds, not \"2x\"\n"},
        {"--sim-real-time",
         "zelvo-config: --sim-latency, --sim-unplug and --sim-real-time need --simulate\n"},
        {"--sim-unplug 4",
         "zelvo-config: --sim-latency, --sim-unplug and --sim-real-time need --simulate\n"},
        {"--simulate R --sim-unplug 0 --sim-state b.sim",
         "zelvo-config: --sim-unplug needs a report number from 1 on, not \"0\"\n"},
        {"--simulate none --sim-state b.sim",
         "zelvo-config: --sim-state, --sim-messages and --sim-unplug need a board; --simulate "
         "none has none\n"},
        {"--simulate none --sim-unplug 4",
         "zelvo-config: --sim-state, --sim-messages and --sim-unplug need a board; --simulate "
         "none has none\n"},
        {"--simulate U,R --sim-state b.sim",
         "zelvo-config: --sim-state is given once for each simulated board: 2 boards, 1 files\n"},
        {"--simulate U,Q --sim-state b.sim --sim-state c.sim",
         "zelvo-config: No simulated board \"Q\"; presets: R, C, U, U1, U4, U6, B, I, W, A, V, "
         "legacy, digit\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        test::TempDir dir;
        const int status = test::RunIn(dir.Path(), std::string(ZELVO_BIN_DIR) + "/zelvo-config " +
                                                       c.arguments + " >out.txt 2>err.txt");
        EXPECT_EQ(status, 2);
        EXPECT_EQ(test::ReadFileText(dir / "err.txt"), c.message);
        EXPECT_FALSE(std::filesystem::exists(dir / "b.sim"));
    }
}

}  // namespace
}  // namespace zelvo
