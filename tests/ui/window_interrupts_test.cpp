// The window program gets the interrupt key, SIGTERM, SIGHUP or SIGQUIT in the middle of a write
// (its terminal closed, the session ending): held off until the board has left its update mode,
// then the window ends.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui/program_run.h"

namespace zelvo {
namespace {

using test::Bus;
using test::ProgramRun;

TEST(WindowInterrupts, ASignalDuringAWriteIsHeldAndTheWindowEndsAfterIt) {
    const uint32_t erase = test::FirstEraseOfAWrite("R");
    struct Case {
        int signals;
        const char* status;
    };
    for (const Case c : {Case{1, "OK"}, Case{2, "Failed"}}) {
        SCOPED_TRACE(c.signals);
        test::TempDir dir;
        Bus bus("R", {});
        ProgramRun run(bus, dir / "backups");
        run.window->InitDialog();
        run.window->Bank().slots[0][24] = 140;
        // The signals come while the board erases: the write holds them off by then.
        bus.board.HoldBeforeReport(bus.board.ReportsReceived() + erase, [&c] {
            for (int i = 0; i < c.signals; ++i) {
                std::raise(SIGHUP);
            }
        });
        run.window->OnCommand(kSaveSettingsButtonId);
        EXPECT_EQ(run.Status(), c.status);
        EXPECT_FALSE(bus.board.UpdateMode());
        EXPECT_TRUE(run.window->Closed());
        EXPECT_EQ(run.quitCodes, std::vector<int>{1});
    }
}

}  // namespace
}  // namespace zelvo
