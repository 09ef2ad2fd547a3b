// The window's maintenance menu done by the firmware routines, on simulated boards.
#include "ui/board_maintenance.h"

#include <gtest/gtest.h>

#include "firmware/sample_images.h"
#include "main_window_bench.h"

namespace zelvo {
namespace {

struct FirmwareBench : test::WindowBench {
    explicit FirmwareBench(const std::string& preset) : test::WindowBench(preset) {
        UseFirmwareMaintenance();
    }
};

TEST(BoardMaintenance, StartUpOffersTheUpdateAndThePollRestartsTheUBoardAfterIt) {
    if (!EmbeddedFirmwareIsSample()) {
        GTEST_SKIP() << "the versions follow the sample images";
    }
    FirmwareBench bench("U");
    bench.window.InitDialog();
    EXPECT_EQ(bench.Main().GetText(kFirmwareVersionTextId), "Firmware version: 1.0.9");
    // The start-up read found older firmware and posted the update; Yes runs it.
    ASSERT_EQ(bench.events.PostedCommands(), std::vector<uint32_t>{kMenuUpdateFirmwareId});
    bench.prompts.QueueAnswer(true);
    bench.RunPosted();
    EXPECT_EQ(bench.prompts.Texts().back(),
              "Old firmware detected!\n\nWould you like to perform an upgrade?\n\nBoard 1.0.9, "
              "new 1.256.20");
    EXPECT_EQ(bench.Status(), "OK");
    // Family U boards report the new image's version word as the minor number.
    EXPECT_EQ(bench.Main().GetText(kFirmwareVersionTextId), "Firmware version: 1.256.20");

    // The upload left a restart to the poll, 100 ticks later.
    ASSERT_EQ(bench.window.DelayedRestartCount(), 100);
    bench.RunPosted();  // the poll restarted by the update
    const size_t restarts = bench.board->MemoryReports(MEM_RESTART | 1).size();
    for (int tick = 0; tick < 99; ++tick) {
        bench.window.OnTimer(kPollTimerId);
    }
    EXPECT_EQ(bench.board->MemoryReports(MEM_RESTART | 1).size(), restarts);
    bench.window.OnTimer(kPollTimerId);
    EXPECT_EQ(bench.board->MemoryReports(MEM_RESTART | 1).size(), restarts + 1);
    EXPECT_EQ(bench.window.DelayedRestartCount(), 0);

    // The next update question names the firmware the status field shows by the same number.
    bench.clock.Advance(1000);
    bench.prompts.QueueAnswer(false);
    bench.window.OnCommand(kMenuUpdateFirmwareId);
    EXPECT_EQ(bench.prompts.Texts().back(),
              "Are you sure?\n\nBoard 1.256.20, new 1.256.20\nThe board already runs this "
              "firmware. Update again?");
}

TEST(BoardMaintenance, ClearBindingAndRestartReachTheBoard) {
    FirmwareBench bench("U");
    bench.window.InitDialog();
    bench.events.TakePostedCommands();
    const size_t restarts = bench.board->MemoryReports(MEM_RESTART | 1).size();

    bench.prompts.QueueAnswer(false);
    bench.window.OnCommand(kMenuClearBindingId);
    EXPECT_EQ(bench.board->MemoryReports(MEM_RESTART | 1).size(), restarts);

    bench.prompts.QueueAnswer(true);
    bench.window.OnCommand(kMenuClearBindingId);
    EXPECT_EQ(bench.prompts.History().back().caption, "Clear Binding");
    EXPECT_EQ(bench.board->MemoryReports(MEM_RESTART | 1).size(), restarts + 1);

    bench.clock.Advance(1000);  // the board is back on the bus
    bench.window.OnCommand(kMenuRestartDeviceId);
    EXPECT_EQ(bench.board->MemoryReports(MEM_RESTART | 1).size(), restarts + 2);
}

}  // namespace
}  // namespace zelvo
