/*
 * Drives the window's timer by hand and checks what each tick does to the board, the status line
 * and the timer period. A tick polls the board, counts failures in the shared PollState and counts
 * down a delayed restart. The count selects between a fast and a slow period, and one answer
 * brings the fast one back. The last test runs a board operation and shows that ticks, commands,
 * keys and a close arriving inside it have no effect.
 */
#include <gtest/gtest.h>

#include "devicelink/protocol.h"
#include "form/templates.h"
#include "transfer/settings_transfer.h"
#include "ui/board_poll.h"
#include "ui/main_window_bench.h"
#include "ui/servo_tests.h"

namespace zelvo {
namespace {

using test::WindowBench;

TEST(BoardPoll, SlowsDownAfterHundredFailedPollsAndSpeedsUpAtTheFirstAnswer) {
    WindowBench bench;
    bench.window.InitDialog();
    // A reference, so the checks below see the count as the ticks change it.
    PollState& state = bench.window.Poll().State();

    // Two polls a tick: 50 ticks are 100 failed polls, still at the fast rate.
    for (int tick = 0; tick < 50; ++tick) {
        bench.window.OnTimer(kPollTimerId);
    }
    EXPECT_EQ(state.failedPolls, 100);
    EXPECT_EQ(bench.events.RequestedPeriod(kPollTimerId), kFastPollPeriodMs);
    EXPECT_EQ(bench.Status(), "USB I/O Error");
    EXPECT_TRUE(bench.Main().HasError(kStatusLineId));

    // The count passes 100 on this tick, which selects the slow period, and it stops at 101. Two
    // more counted failures would have made it 102, and the next tick adds nothing either.
    bench.window.OnTimer(kPollTimerId);
    EXPECT_EQ(state.failedPolls, 101);
    EXPECT_EQ(bench.events.RequestedPeriod(kPollTimerId), kSlowPollPeriodMs);
    bench.window.OnTimer(kPollTimerId);
    EXPECT_EQ(state.failedPolls, 101);
    EXPECT_EQ(bench.events.RequestedPeriod(kPollTimerId), kSlowPollPeriodMs);

    // Plugged in: the next poll answers, with the board's message in the list.
    sim::Board& board = bench.hid.AddBoard(*sim::FindBoardPreset("R"));
    board.FeedMessage("Hello\r\n");
    bench.window.OnTimer(kPollTimerId);
    // A single answer clears the whole count, not just one failure, and takes the error mark off
    // the status line.
    EXPECT_EQ(state.failedPolls, 0);
    EXPECT_EQ(bench.events.RequestedPeriod(kPollTimerId), kFastPollPeriodMs);
    EXPECT_EQ(bench.Status(), "OK");
    EXPECT_FALSE(bench.Main().HasError(kStatusLineId));
    ASSERT_GE(bench.Main().ItemCount(kMessageListId), 1);
    EXPECT_EQ(bench.Main().ItemText(kMessageListId, 0).value_or(""), "Hello");
}

TEST(BoardPoll, ATickPollsTwiceAndOverwritesTheStatusLine) {
    WindowBench bench("R");
    bench.window.InitDialog();
    // This text stands in the line beforehand so that the "OK" below can only come from the tick.
    bench.Main().SetText(kStatusLineId, kReadingProfilesText);
    bench.board->ClearRecords();
    bench.window.OnTimer(kPollTimerId);
    EXPECT_EQ(bench.MessageReads(), 2u);
    EXPECT_EQ(bench.Status(), "OK");
    // Other timers are none of the poll's business.
    bench.window.OnTimer(kPollTimerId + 1);
    EXPECT_EQ(bench.MessageReads(), 2u);
}

TEST(BoardPoll, FailureCountOutlivesAStopAndRestartComesBackFast) {
    WindowBench bench;
    bench.window.InitDialog();
    for (int tick = 0; tick < 51; ++tick) {
        bench.window.OnTimer(kPollTimerId);
    }
    ASSERT_EQ(bench.events.RequestedPeriod(kPollTimerId), kSlowPollPeriodMs);
    // The restart command asks for the fast period although the count still stands at 101, so the
    // period alone does not tell how many polls have failed.
    bench.events.StopTimer(kPollTimerId);
    bench.window.OnCommand(kRestartPollCommandId);
    EXPECT_EQ(bench.events.RequestedPeriod(kPollTimerId), kFastPollPeriodMs);
    EXPECT_EQ(bench.window.Poll().State().failedPolls, 101);
}

TEST(BoardPoll, DelayedRestartRunsAtTheHundredthTick) {
    WindowBench bench("R");
    bench.window.InitDialog();
    // The countdown is set directly: 99 ticks bring it from 100 to 1, and the one that reaches 0
    // runs the restart. At 0 nothing is due, so the ten ticks afterwards must not run it again.
    bench.window.DelayedRestartCount() = 100;
    for (int tick = 1; tick < 100; ++tick) {
        bench.window.OnTimer(kPollTimerId);
    }
    EXPECT_TRUE(bench.actions.empty());
    EXPECT_EQ(bench.window.DelayedRestartCount(), 1);
    bench.window.OnTimer(kPollTimerId);
    EXPECT_EQ(bench.actions, std::vector<std::string>{"restartBoard"});
    EXPECT_EQ(bench.window.DelayedRestartCount(), 0);
    for (int tick = 0; tick < 10; ++tick) {
        bench.window.OnTimer(kPollTimerId);
    }
    EXPECT_EQ(bench.actions.size(), 1u);
}

// A board operation pumps paint messages while it waits for a restarted board (as the firmware
// update does); whatever the pump meets then (a poll tick, a click, a key, a close) is dropped
// and never runs later.
TEST(BusyRule, NothingRunsInsideADeviceOperation) {
    WindowBench bench("R");
    bench.window.InitDialog();
    bench.RunPosted();
    bench.window.OnTimer(kPollTimerId);
    // With 1 left, the very next tick that gets through would restart the board, so a tick that
    // slips into the operation shows up in both the count and the actions.
    bench.window.DelayedRestartCount() = 1;
    const uint16_t failedBefore = bench.window.Poll().State().failedPolls;

    MaintenanceActions maintenance = bench.Maintenance();
    // Stands in for the firmware update: the restart takes the board away, and waiting for it is
    // what pumps the events that call the hook below.
    maintenance.firmwareUpdate = [&] {
        bench.link.USBFlashCommand(MEM_RESTART, {}, 0, 0);
        bench.link.USBWaitForDevice(2000);
    };
    bench.window.SetMaintenance(maintenance);
    int pumped = 0;
    size_t readsInside = 0;
    bench.events.duringPump = [&] {
        ++pumped;
        EXPECT_TRUE(bench.window.Busy());
        const size_t before = bench.MessageReads();
        bench.window.OnTimer(kPollTimerId);
        bench.window.OnCommand(kTestSequenceCommand);
        bench.window.OnCommand(kMenuRestartDeviceId);
        bench.window.OnKeyUp(kVirtualKeyF12);
        bench.window.OnClose();
        readsInside += bench.MessageReads() - before;
    };
    bench.actions.clear();
    bench.board->ClearRecords();
    bench.window.OnCommand(kMenuUpdateFirmwareId);
    // The hook is removed before the checks, so a later pump cannot send these inputs again.
    bench.events.duringPump = nullptr;

    ASSERT_GT(pumped, 0);  // the operation did wait for the board
    EXPECT_EQ(readsInside, 0u);
    EXPECT_TRUE(bench.board->CommandPackets(kBoardCommand).empty());
    EXPECT_TRUE(bench.actions.empty());
    EXPECT_EQ(bench.window.DelayedRestartCount(), 1);
    EXPECT_EQ(bench.window.Poll().State().failedPolls, failedBefore);
    EXPECT_TRUE(bench.quitCodes.empty());
    EXPECT_FALSE(bench.window.Busy());
    EXPECT_TRUE(bench.events.PostedCommands().empty());

    // Once the operation is over the window answers again.
    bench.window.OnTimer(kPollTimerId);
    EXPECT_EQ(bench.MessageReads(), 2u);
    // The restart held at 1 during the operation runs on this first tick after it, so the
    // countdown was paused and not lost.
    EXPECT_EQ(bench.actions, std::vector<std::string>{"restartBoard"});
}

}  // namespace
}  // namespace zelvo
