/*
 * Tests the lowest level of a DeviceLink's exchange: SetReport sends one report, GetReport fetches
 * the answer, and LastAnswer keeps its values and tag. Tests that call these directly open the
 * device first, while USBSendCommand does the whole exchange by itself. Durations are taken from
 * the simulated clock, which moves on during a wait, so time-outs can be compared exactly.
 */
#include <gtest/gtest.h>

#include "support/sim_link.h"

namespace zelvo {
namespace {

using test::SimLink;

DeviceLink::ReportBuffer ReportWithCode(uint8_t code) {
    DeviceLink::ReportBuffer report{};
    report[kPacketCmd] = code;
    return report;
}

TEST(ReportExchange, TimeOutByCodeAndBoard) {
    struct Case {
        const char* preset;
        uint8_t code;
        uint32_t timeoutMs;
    };
    // On "R" both codes wait 2600 ms. On "C" the time-out depends on the code, with 200 ms for
    // three of them and 500 ms for 0x13.
    const Case cases[] = {
        {"C", 0x10, 200}, {"C", 0x28, 200},  {"C", 0x20, 200},  {"C", 0x13, 500},
        {"U", 0x91, 500}, {"R", 0x10, 2600}, {"R", 0x91, 2600},
    };
    for (const Case& c : cases) {
        SimLink s;
        sim::Board& board = s.Attach(c.preset);
        EXPECT_EQ(s.link.ReportTimeoutMs(c.code), c.timeoutMs) << c.preset << " " << int(c.code);
        // The board does not take the report: the wait runs for exactly the time-out.
        board.GetFaults().writeTimeouts = 1;
        // The device is opened before the clock is read, so that the measured span holds the wait
        // of SetReport alone.
        ASSERT_TRUE(s.link.OpenUSBDevice());
        const uint64_t before = s.clock.ElapsedMs();
        EXPECT_EQ(s.link.SetReport(ReportWithCode(c.code)), HidBackend::kWaitTimeout);
        EXPECT_EQ(s.clock.ElapsedMs() - before, c.timeoutMs);
        s.link.CloseUSBDevice();
    }
}

TEST(ReportExchange, WritesOutputReportLengthBytes) {
    SimLink s;
    sim::Board& board = s.Attach("R");
    ASSERT_TRUE(s.link.OpenUSBDevice());
    EXPECT_EQ(s.link.SetReport(ReportWithCode(0x12)), HidBackend::kWaitCompleted);
    ASSERT_EQ(board.Reports().size(), 1u);
    EXPECT_EQ(board.Reports()[0].bytes.size(), 64u);
}

// An unplugged board gives kWaitFailed, not kWaitTimeout, although the handle was opened while it
// was still there.
TEST(ReportExchange, UnpluggedAfterOpenFailsAtOnce) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    ASSERT_TRUE(s.link.OpenUSBDevice());
    board.Unplug();
    const uint64_t before = s.clock.ElapsedMs();
    EXPECT_EQ(s.link.SetReport(ReportWithCode(0x12)), HidBackend::kWaitFailed);
    EXPECT_LE(s.clock.ElapsedMs() - before, 500u);
    DeviceLink::ReportBuffer answer{};
    EXPECT_NE(s.link.GetReport(answer), HidBackend::kWaitCompleted);
}

TEST(ReportExchange, FailedAnswerStringReadLeavesTagZero) {
    SimLink s;
    sim::Board& board = s.Attach("U");
    board.GetFaults().failedStringReads = 1;
    ASSERT_TRUE(s.link.OpenUSBDevice());
    DeviceLink::ReportBuffer answer{};
    // The filler shows which bytes GetReport touches: the tag is cleared, the values are not. The
    // tag must therefore be checked before the values are used.
    answer.fill(0x77);
    EXPECT_EQ(s.link.GetReport(answer), HidBackend::kWaitFailed);
    EXPECT_EQ(answer[kAnswerTagByte], 0);
    EXPECT_EQ(s.link.LastAnswer()[4], 0);
    EXPECT_EQ(s.link.LastAnswer()[0], 0x77);  // the values are whatever the buffer held
}

TEST(ReportExchange, AnswersComeFromString244OrTheLegacyInputReport) {
    for (const char* preset : {"U", "legacy"}) {
        SimLink s;
        sim::Board& board = s.Attach(preset);
        board.SetCommandAnswer(0x12, {0x11, 0x22, 0x33, 0x44});
        ASSERT_TRUE(s.link.USBSendCommand(0x12, 0, 0, 0, 0)) << preset;
        // The four values are followed by the tag, which equals the link's ThreadID when the
        // answer belongs to its exchange.
        const DeviceLink::Answer expected = {0x11, 0x22, 0x33, 0x44, s.link.Identity().ThreadID};
        EXPECT_EQ(s.link.LastAnswer(), expected) << preset;
        const bool legacy = std::string(preset) == "legacy";
        EXPECT_EQ(board.StringReads().size(), legacy ? 0u : 1u);
    }
}

TEST(ReportExchange, LegacyReadTimesOutAfter200Ms) {
    SimLink s;
    s.Attach("legacy");
    ASSERT_TRUE(s.link.OpenUSBDevice());
    // No command was sent, so no input report is waiting and the read runs its full time.
    DeviceLink::ReportBuffer answer{};
    const uint64_t before = s.clock.ElapsedMs();
    EXPECT_EQ(s.link.GetReport(answer), HidBackend::kWaitTimeout);
    EXPECT_EQ(s.clock.ElapsedMs() - before, 200u);
}

}  // namespace
}  // namespace zelvo
