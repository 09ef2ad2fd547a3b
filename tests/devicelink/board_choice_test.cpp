// Choosing one of several attached boards: by path or serial number, and a link pinned to it
// before it knows it.
#include <gtest/gtest.h>

#include "devicelink/board_listing.h"
#include "devicelink/device_link.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"

namespace zelvo {
namespace {

// A bus with a keyboard and two boards, plugged in before the link starts. The keyboard is added
// first and takes sim/hidraw0, so U is at sim/hidraw1 and R at sim/hidraw2, the order the listing
// keeps.
struct TwoBoardsOnTheBus {
    TwoBoardsOnTheBus() {
        hid.AddKeyboard();
        u = &hid.AddBoard(*sim::FindBoardPreset("U"));
        r = &hid.AddBoard(*sim::FindBoardPreset("R"));
        link.LoadDll();
    }
    // Members are built in the order declared: the backend needs the clock, and the link needs all
    // three before it.
    VirtualClock clock{1000};
    sim::SimHidBackend hid{clock};
    Diagnostics diagnostics{nullptr};
    DeviceLink link{hid, clock, diagnostics};
    sim::Board* u = nullptr;
    sim::Board* r = nullptr;
};

TEST(FindListedBoard, ByPathOrWholeSerialNumber) {
    TwoBoardsOnTheBus bus;
    const BoardListing listing = bus.link.ListAttachedBoards();
    ASSERT_EQ(listing.boards.size(), 2u);
    struct Case {
        const char* selector;
        const BoardIdentity* expected;
    };
    // The expected pointers lead into the listing itself, so it must outlive the cases. A serial
    // number one character short, one in lower case, the keyboard's path and an empty selector
    // must all find nothing.
    const Case cases[] = {
        {"sim/hidraw1", &listing.boards[0]},
        {"sim/hidraw2", &listing.boards[1]},
        {"RZV000001001A01", &listing.boards[1]},
        {"UZV0000010011A", &listing.boards[0]},
        {"RZV000001001A0", nullptr},
        {"sim/hidraw0", nullptr},
        {"", nullptr},
        {"rzv000001001a01", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        EXPECT_EQ(FindListedBoard(listing, c.selector), c.expected);
    }
}

TEST(DeviceLinkPinTo, DiscoveryTakesThePinnedBoardAndNoOther) {
    TwoBoardsOnTheBus bus;
    const BoardListing listing = bus.link.ListAttachedBoards();
    // Without the pin, detection on this bus takes U, so ending up with R proves that the pin
    // decided.
    bus.link.PinTo(BoardPin::Of(listing.boards[1]));
    ASSERT_TRUE(bus.link.USBDeviceDetect_Win32());
    EXPECT_EQ(bus.link.Identity().BoardType(), 'R');
    EXPECT_EQ(bus.link.Identity().DevicePath, bus.hid.PathOf(*bus.r));
    // Gone, it is not replaced by the board that is there.
    bus.r->Unplug();
    // U is still attached, yet detection fails, and the link keeps the identity of R.
    EXPECT_FALSE(bus.link.USBDeviceDetect_Win32());
    EXPECT_EQ(bus.link.Identity().BoardType(), 'R');
}

TEST(DeviceLinkLinkTo, AnotherLinkSpeaksToTheBoardItNames) {
    TwoBoardsOnTheBus bus;
    ASSERT_TRUE(bus.link.USBDeviceDetect_Win32());
    ASSERT_EQ(bus.link.Identity().BoardType(), 'U');
    const BoardListing listing = bus.link.ListAttachedBoards();
    auto other = bus.link.LinkTo(listing.boards[1]);
    std::array<uint8_t, 4> bytes{};
    // Detection may have sent reports to U, so they are cleared before the read through the second
    // link.
    bus.u->ClearRecords();
    EXPECT_TRUE(other->USBFlashRead(0, bytes));
    EXPECT_FALSE(bus.r->Reports().empty());
    EXPECT_TRUE(bus.u->Reports().empty());
    EXPECT_EQ(bus.link.Identity().BoardType(), 'U');
}

}  // namespace
}  // namespace zelvo
