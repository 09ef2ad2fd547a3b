/*
 * Runs board discovery and board listing against a simulated HID layer, with no hardware involved.
 * A test builds a SimLink, attaches boards by preset name along with keyboards or foreign devices,
 * runs detection, and then reads the identity the link stored or the boards it was refused.
 * Simulated node paths count attached devices from zero in attach order, foreign ones included, so
 * an expected path proves which device was picked. Several tests also require that a scan leaves
 * no handle open, because discovery ends with an identity and not with an open device.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "devicelink/board_listing.h"
#include "devicelink/hid/board_access_hint.h"
#include "support/sim_link.h"

namespace zelvo {
namespace {

using test::SimLink;

// Both boards would qualify, so attach order decides: the R at node 0 is taken and the U4 at node
// 1 is not.
TEST(Discovery, FirstOfTwoBoardsWinsAndIdentityIsFilled) {
    SimLink s;
    s.Add("R");
    s.Add("U4");
    ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
    const BoardIdentity& id = s.link.Identity();
    EXPECT_EQ(id.DevicePath, "sim/hidraw0");
    EXPECT_EQ(id.BoardType(), 'R');
    EXPECT_EQ(id.SerialText(), "RZV000001001A01");
    EXPECT_EQ(id.VersionNumber, 0x0700);
    EXPECT_EQ(id.InputReportLength, 64);
    EXPECT_EQ(id.OutputReportLength, 64);
    // The identity stays filled while the device is closed again. Code that runs after discovery
    // has to open the board by its stored path.
    EXPECT_FALSE(s.link.DeviceOpen());
    EXPECT_EQ(s.hid.OpenHandleCount(), 0u);
}

// The two foreign devices each match one half of an accepted id pair, so a check that looked at
// the vendor or the product alone would stop too early. The keyboard and the foreign devices take
// nodes 0 to 2, which puts the real board at node 3.
TEST(Discovery, KeyboardAndForeignDevicesAreSkipped) {
    SimLink s;
    s.hid.AddKeyboard();
    s.hid.AddOtherDevice({0x16C0, 0x1234, true});  // accepted vendor, foreign product
    s.hid.AddOtherDevice({0x1234, 0xC35C, true});  // foreign vendor, accepted product
    s.Add("U");
    ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
    EXPECT_EQ(s.link.Identity().DevicePath, "sim/hidraw3");
    EXPECT_EQ(s.hid.OpenHandleCount(), 0u);
}

// Vendor and product are matched independently, so mixed pairs pass: 0x0400 is accepted with both
// 0xC35C and 0x82CD. The two rejected pairs are each off by one in a single half, 0x0401 for the
// vendor and 0xC35D for the product.
TEST(Discovery, AcceptsAnyAcceptedVendorWithAnyAcceptedProduct) {
    EXPECT_TRUE(IsAcceptedBoardId(0x10C4, 0x82CD));
    EXPECT_TRUE(IsAcceptedBoardId(0x0400, 0xC35C));
    EXPECT_TRUE(IsAcceptedBoardId(0x0400, 0x82CD));
    EXPECT_TRUE(IsAcceptedBoardId(0x10C4, 0xBAAB));
    EXPECT_FALSE(IsAcceptedBoardId(0x0401, 0xC35C));
    EXPECT_FALSE(IsAcceptedBoardId(0x16C0, 0xC35D));
}

TEST(Discovery, TagSeedIsEvenWithBitOneFromTheClock) {
    for (const uint64_t now : {0ull, 1000ull, 0x12FFull, 0xFFFFFFFDull}) {
        SimLink s(now);
        s.Add("U");
        ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
        // Masking with 0xFC clears the low two bits of the clock's low byte, and adding 2 sets
        // them to binary 10. For 1000 (0x3E8) that gives 0xE8 + 2 = 0xEA. The largest result is
        // 0xFC + 2 = 0xFE, so the sum does not overflow the byte.
        const uint8_t expected = static_cast<uint8_t>((now & 0xFC) + 2);
        EXPECT_EQ(s.link.Identity().ThreadID, expected) << now;
        EXPECT_EQ(s.link.Identity().ThreadID & 0x03, 0x02);
    }
}

TEST(Discovery, FailedDiscoveryKeepsTheIdentity) {
    SimLink s;
    sim::Board& board = s.Add("U4");
    ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
    // This has to be a copy: Identity() gives access to the link's own record, and a reference
    // would compare that record with itself after the second detection.
    const BoardIdentity before = s.link.Identity();
    board.Unplug();
    EXPECT_FALSE(s.link.USBDeviceDetect_Win32());
    const BoardIdentity& after = s.link.Identity();
    EXPECT_EQ(after.DevicePath, before.DevicePath);
    EXPECT_EQ(after.SerialNumber, before.SerialNumber);
    EXPECT_EQ(after.ThreadID, before.ThreadID);
    // The type queries work from the retained identity, so the unplugged U4 still answers as one.
    EXPECT_TRUE(IsUBIVariant345(after));
    EXPECT_FALSE(IsLegacyBoard(after));
}

TEST(Discovery, UnboundServicesAreBoundFirstAndAFailedBindFindsNothing) {
    SimLink s;
    s.Add("U");
    // Nothing has bound the services yet; detection must do it itself, as LoadDll is not called in
    // this half of the test.
    EXPECT_FALSE(s.hid.IsBound());
    EXPECT_TRUE(s.link.USBDeviceDetect_Win32());
    EXPECT_TRUE(s.hid.IsBound());

    SimLink unbound;
    unbound.Add("U");
    unbound.hid.SetBindFails(true);
    EXPECT_FALSE(unbound.link.LoadDll());
    EXPECT_FALSE(unbound.link.USBDeviceDetect_Win32());
    // Sending a command has to fail as well when the services cannot be bound, and the empty path
    // below shows that no partial identity was stored.
    EXPECT_FALSE(unbound.link.USBSendCommand(0x12, 0, 0, 0, 0));
    EXPECT_TRUE(unbound.link.Identity().DevicePath.empty());
}

// What every preset shows through discovery.
TEST(Discovery, PresetsShowTheirTypeVariantAndFlags) {
    // One row for a preset: what discovery must report for it. The last two fields are the report
    // lengths in bytes, which differ between presets, for example 9 in and 17 out for the legacy
    // board.
    struct Case {
        const char* preset;
        uint8_t type;
        uint8_t variant;
        bool legacy;
        bool doubleSend;
        uint16_t in;
        uint16_t out;
    };
    const Case cases[] = {
        {"R", 'R', 'A', false, false, 64, 64},     {"C", 'C', 'A', false, false, 64, 64},
        {"U", 'U', '1', false, false, 33, 33},     {"U1", 'U', '1', false, false, 33, 33},
        {"U4", 'U', '4', false, false, 33, 33},    {"U6", 'U', '6', false, false, 33, 33},
        {"B", 'B', '3', false, false, 33, 33},     {"I", 'I', '7', false, false, 33, 33},
        {"W", 'W', 0, false, true, 33, 33},        {"A", 'A', 'A', false, false, 33, 33},
        {"V", 'V', 'A', false, false, 33, 33},     {"legacy", '5', 'A', true, false, 9, 17},
        {"digit", '7', 'A', false, false, 33, 33},
    };
    // Ties the table to the simulator's preset list, so a preset added without a row here fails
    // the test instead of going unchecked.
    ASSERT_EQ(std::size(cases), sim::BoardPresets().size());
    for (const Case& c : cases) {
        SimLink s;
        s.Add(c.preset);
        ASSERT_TRUE(s.link.USBDeviceDetect_Win32()) << c.preset;
        const BoardIdentity& id = s.link.Identity();
        EXPECT_EQ(id.BoardType(), c.type) << c.preset;
        EXPECT_EQ(id.Variant(), c.variant) << c.preset;
        EXPECT_EQ(IsLegacyBoard(id), c.legacy) << c.preset;
        EXPECT_EQ(id.DoubleSend, c.doubleSend) << c.preset;
        EXPECT_EQ(id.InputReportLength, c.in) << c.preset;
        EXPECT_EQ(id.OutputReportLength, c.out) << c.preset;
    }
}

// Foreign devices sit between the boards at nodes 0 and 2, so the list must hold nodes 1 and 3 in
// that order. Listing goes on past the first match, unlike detection.
TEST(BoardListing, ListsEveryAcceptedBoardInOrder) {
    SimLink s;
    s.hid.AddKeyboard();
    s.Add("R");
    s.hid.AddOtherDevice({0x046D, 0xC077, true});
    s.Add("W");
    const BoardListing listing = ListBoards(s.hid);
    const std::vector<BoardIdentity>& boards = listing.boards;
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0].DevicePath, "sim/hidraw1");
    EXPECT_EQ(boards[0].BoardType(), 'R');
    EXPECT_EQ(boards[1].DevicePath, "sim/hidraw3");
    EXPECT_TRUE(boards[1].DoubleSend);
    EXPECT_TRUE(listing.blocked.empty()) << "the keyboard is not ours";
    EXPECT_EQ(s.hid.OpenHandleCount(), 0u);
}

// A board without a udev rule for the user, or held by another program: its open fails, but the
// system still names its ids.
TEST(BlockedBoards, DiscoveryAndListingNameTheBoardsTheyMayNotOpen) {
    SimLink s;
    s.hid.AddKeyboard();
    sim::Board& locked = s.Add("U");
    // The fault hook ignores its argument, so opening this board keeps failing until the hook is
    // cleared. No reason is set here, which makes the simulator's default text the expected one.
    locked.GetFaults().refuseOpen = [](uint32_t) { return true; };
    sim::Board& busy = s.Add("R");
    busy.GetFaults().refuseOpen = [](uint32_t) { return true; };
    busy.GetFaults().refusedOpenReason = "Device or resource busy";

    // Detection reports failure because no board could be opened, but it still records which
    // boards refused.
    EXPECT_FALSE(s.link.USBDeviceDetect_Win32());
    const std::vector<BlockedBoard> expected = {
        {"sim/hidraw1", 0x16C0, 0x2904, "Permission denied"},
        {"sim/hidraw2", 0x0400, 0xC35C, "Device or resource busy"},
    };
    auto same = [](const std::vector<BlockedBoard>& a, const std::vector<BlockedBoard>& b) {
        // The four-iterator form of std::equal also compares lengths, so a list with a missing or
        // an extra entry is unequal and an empty list cannot pass.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.path == y.path && x.vendorId == y.vendorId && x.productId == y.productId &&
                   x.reason == y.reason;
        });
    };
    EXPECT_TRUE(same(s.link.BlockedBoards(), expected));
    const BoardListing listing = ListBoards(s.hid);
    EXPECT_TRUE(listing.boards.empty());
    EXPECT_TRUE(same(listing.blocked, expected));

    // The ids are printed as four lower-case hex digits, so 0x16C0 appears as 16c0. The access
    // hint follows the last board line.
    EXPECT_EQ(BlockedBoardsText({expected[0]}),
              "A board is attached but cannot be opened:\n"
              "  sim/hidraw1 (16c0:2904): Permission denied\n" +
                  std::string(BoardAccessHint()));

    // Once the user has access, the next discovery finds the board and forgets the refusal.
    locked.GetFaults().refuseOpen = nullptr;
    EXPECT_TRUE(s.link.USBDeviceDetect_Win32());
    EXPECT_EQ(s.link.Identity().DevicePath, "sim/hidraw1");
    // The second board would still refuse to open, yet the list is empty: it describes the latest
    // detection, which succeeded at the first board.
    EXPECT_TRUE(s.link.BlockedBoards().empty());
}

}  // namespace
}  // namespace zelvo
