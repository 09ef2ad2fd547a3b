// The window program gets the interrupt key, SIGTERM, SIGHUP or SIGQUIT in the middle of a write
// (its terminal closed, the session ending): held off until the board has left its update mode,
// then the window ends.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui/program_run.h"
#include "ui/recovery.h"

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
        ::testing::internal::CaptureStderr();
        run.window->OnCommand(kSaveSettingsButtonId);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.Status(), c.status);
        EXPECT_FALSE(bus.board.UpdateMode());
        EXPECT_TRUE(run.window->Closed());
        EXPECT_EQ(run.quitCodes, std::vector<int>{1});
        // What the window says of the interrupts names no command of zelvo-cli; a write stopped
        // after its erase is offered back at the window's next start.
        EXPECT_EQ(said.find("zelvo-cli"), std::string::npos) << said;
        if (c.signals == 2) {
            ProgramRun next(bus, dir / "backups");
            next.prompts.SetDefaultAnswer(false);
            next.window->InitDialog();
            ASSERT_FALSE(next.prompts.History().empty());
            EXPECT_EQ(next.prompts.History().front().caption, kRecoveryCaption);
            EXPECT_NE(next.prompts.History().front().text.find(
                          "did not finish. Write back the settings saved before it?"),
                      std::string::npos)
                << next.prompts.History().front().text;
        }
    }
}

}  // namespace
}  // namespace zelvo
