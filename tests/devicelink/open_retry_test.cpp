#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "support/sim_link.h"

namespace zelvo {
namespace {

using test::SimLink;

// A board that discovery finds but that no operation can open afterwards: the opens it sees tell
// how often each operation ran discovery before it gave up.
TEST(OpenRetry, DiscoveriesEachOperationMayRunToFindTheBoardAgain) {
    struct Case {
        const char* operation;
        std::function<bool(DeviceLink&)> run;
        uint32_t opens;
    };
    const Case cases[] = {
        {"memory command",
         [](DeviceLink& link) { return link.USBFlashCommand(MEM_ERASE, {}, 0, 0); }, 0},
        {"memory read",
         [](DeviceLink& link) {
             std::array<uint8_t, 8> bytes{};
             return link.USBFlashRead(0, bytes);
         },
         2},
        {"message read",
         [](DeviceLink& link) {
             std::array<uint8_t, 8> message{};
             return !IsError(link.ReadDeviceMessage(message));
         },
         2},
        {"wait for the board", [](DeviceLink& link) { return link.USBWaitForDevice(1); }, 2},
        {"command exchange", [](DeviceLink& link) { return link.USBSendCommand(0x12, 0, 0, 0, 0); },
         4},
    };
    for (const Case& c : cases) {
        SimLink s;
        sim::Board& board = s.Add("U");
        uint32_t opens = 0;
        test::OnlyDiscoveryOpens(board, opens);
        EXPECT_FALSE(c.run(s.link)) << c.operation;
        EXPECT_EQ(opens, c.opens) << c.operation;
        EXPECT_EQ(s.hid.OpenHandleCount(), 0u) << c.operation;
    }
}

// Once the remembered path has gone stale, the reads and the exchange find the board again; a
// memory command does not look for it.
TEST(OpenRetry, OnlyMemoryCommandsStayWithTheRememberedPath) {
    SimLink s;
    s.Attach("U");
    s.link.Identity().DevicePath = "sim/gone";
    EXPECT_FALSE(s.link.USBFlashCommand(MEM_ERASE, {}, 0, 0));
    EXPECT_EQ(s.link.Identity().DevicePath, "sim/gone");
    std::array<uint8_t, 8> message{};
    EXPECT_FALSE(IsError(s.link.ReadDeviceMessage(message)));
    EXPECT_EQ(s.link.Identity().DevicePath, "sim/hidraw0");
    s.link.Identity().DevicePath = "sim/gone";
    EXPECT_TRUE(s.link.USBSendCommand(0x12, 0, 0, 0, 0));
    EXPECT_EQ(s.link.Identity().DevicePath, "sim/hidraw0");
}

}  // namespace
}  // namespace zelvo
