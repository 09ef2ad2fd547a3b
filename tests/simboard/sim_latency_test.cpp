#include <gtest/gtest.h>

#include <vector>

#include "devicelink/protocol.h"
#include "platform/clock.h"
#include "platform/hid_backend.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"

namespace zelvo::sim {
namespace {

struct Outcome {
    uint64_t elapsedMs = 0;
    TransferStats stats;
    uint32_t firstReportAtMs = 0;
};

constexpr uint32_t kTimeoutMs = 100;

// Five output reports, an input report read that times out, two string reads, then a report to a
// board that has left the bus: eight transfers that reach a board.
Outcome RunKnownSequence(const char* preset, uint32_t latencyMs) {
    VirtualClock clock;
    SimHidBackend hid(clock);
    hid.SetTransferLatencyMs(latencyMs);
    hid.AddKeyboard();
    Board& board = hid.AddBoard(*FindBoardPreset(preset));
    EXPECT_TRUE(hid.Bind());
    const HidBackend::Handle handle = hid.Open(hid.PathOf(board));
    EXPECT_NE(handle, HidBackend::kInvalidHandle);
    // The keyboard is not opened, so nothing reaches it.
    EXPECT_EQ(hid.Open("sim/hidraw0"), HidBackend::kInvalidHandle);

    const std::vector<uint8_t> report(board.Preset().outputReportLength, 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(hid.WriteOutputReport(handle, report, kTimeoutMs), HidBackend::kWaitCompleted);
    }
    std::vector<uint8_t> buffer(board.Preset().inputReportLength);
    EXPECT_EQ(hid.ReadInputReport(handle, buffer, kTimeoutMs), HidBackend::kWaitTimeout);
    EXPECT_TRUE(hid.GetSerialNumberString(handle, buffer));
    EXPECT_TRUE(hid.GetIndexedString(handle, kMessageString, buffer));
    board.Unplug();
    EXPECT_EQ(hid.WriteOutputReport(handle, report, kTimeoutMs), HidBackend::kWaitFailed);
    return {clock.ElapsedMs(), hid.Stats(), board.Reports().front().atMs};
}

TEST(SimLatency, EveryTransferThatReachesABoardTakesTheLatencyOnTheBoardsClock) {
    for (const char* preset : {"R", "U", "legacy"}) {
        SCOPED_TRACE(preset);
        const Outcome none = RunKnownSequence(preset, 0);
        EXPECT_EQ(none.elapsedMs, kTimeoutMs);
        EXPECT_EQ(none.stats.latencyMs, 0u);
        for (const uint32_t latency : {1u, 7u}) {
            SCOPED_TRACE(latency);
            const Outcome slow = RunKnownSequence(preset, latency);
            EXPECT_EQ(slow.elapsedMs, none.elapsedMs + 8 * latency);
            EXPECT_EQ(slow.stats.latencyMs, 8 * latency);
            // The board acts once the transfer has taken its time.
            EXPECT_EQ(slow.firstReportAtMs, latency);
        }
    }
}

TEST(SimLatency, StatsCountTheTransfersAndTheBoardsTimeOutWaits) {
    const TransferStats stats = RunKnownSequence("U", 1).stats;
    EXPECT_EQ(stats.reportsOut, 5u);
    EXPECT_EQ(stats.reportsIn, 1u);
    EXPECT_EQ(stats.strings, 2u);
    EXPECT_EQ(stats.timeoutWaitsMs, kTimeoutMs);
}

TEST(CountingClock, AddsUpOnlyTheWaitsAskedOfIt) {
    VirtualClock inner(40);
    CountingClock counting(inner);
    counting.SleepMs(5);
    inner.SleepMs(7);  // someone else's wait on the same clock
    counting.SleepMs(1);
    EXPECT_EQ(counting.SleptMs(), 6u);
    EXPECT_EQ(counting.NowMs(), 53u);
    EXPECT_EQ(inner.ElapsedMs(), 53u);
}

}  // namespace
}  // namespace zelvo::sim
