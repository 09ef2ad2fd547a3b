#include <gtest/gtest.h>

#include <string>

#include "devicelink/protocol.h"
#include "support/sim_link.h"
#include "support/two_boards.h"

namespace zelvo {
namespace {

using test::SimLink;

// A board with the identity of the preset but the given ids and serial.
sim::BoardPreset Variation(const std::string& preset, uint16_t vendorId, uint16_t productId,
                           const std::string& serial) {
    sim::BoardPreset variation = *sim::FindBoardPreset(preset);
    variation.vendorId = vendorId;
    variation.productId = productId;
    variation.serial = serial;
    return variation;
}

// The link is pinned to `board`, whatever board enumerates in front of it.
void PinTo(SimLink& s, sim::Board& board) {
    s.link.Unpin();
    ASSERT_TRUE(test::DiscoverOnly(s.hid, s.link, board));
    s.link.PinBoard();
    ASSERT_TRUE(s.link.Pinned());
}

// Boards that differ from the pinned one in one of the three things that tell boards apart, or
// in nothing but a longer serial number, enumerate in front of it.
TEST(PinnedDiscovery, PassesOverEveryOtherBoardAndKeepsTheIdentity) {
    const sim::BoardPreset& r = *sim::FindBoardPreset("R");
    struct Case {
        const char* what;
        sim::BoardPreset other;
    };
    const Case cases[] = {
        {"another serial", *sim::FindBoardPreset("C")},
        {"another vendor", Variation("R", 0x16C0, r.productId, r.serial)},
        {"another product", Variation("R", r.vendorId, 0xC360, r.serial)},
        {"a longer serial", Variation("R", r.vendorId, r.productId, r.serial + "7")},
    };
    for (const Case& c : cases) {
        SimLink s;
        sim::Board& other = s.hid.AddBoard(c.other);
        sim::Board& pinned = s.Add("R");
        PinTo(s, pinned);
        const BoardIdentity before = s.link.Identity();

        EXPECT_TRUE(s.link.USBDeviceDetect_Win32()) << c.what;
        EXPECT_EQ(s.link.Identity().DevicePath, s.hid.PathOf(pinned)) << c.what;

        pinned.Unplug();
        EXPECT_FALSE(s.link.USBDeviceDetect_Win32()) << c.what;
        const BoardIdentity& after = s.link.Identity();
        EXPECT_EQ(after.DevicePath, before.DevicePath) << c.what;
        EXPECT_EQ(after.SerialNumber, before.SerialNumber) << c.what;
        EXPECT_EQ(after.ProductId, before.ProductId) << c.what;
        EXPECT_EQ(after.ThreadID, before.ThreadID) << c.what;
        // Nothing but the identity reads of discovery reached the other board.
        EXPECT_TRUE(other.Reports().empty()) << c.what;
        // Commands and reads find no board either.
        EXPECT_FALSE(s.link.USBSendCommand(0x12, 0, 0, 0, 0)) << c.what;
        std::array<uint8_t, 16> bytes{};
        EXPECT_FALSE(s.link.USBFlashRead(0, bytes)) << c.what;
        EXPECT_TRUE(other.Reports().empty()) << c.what;

        pinned.Replug();
        EXPECT_TRUE(s.link.USBDeviceDetect_Win32()) << c.what;
        EXPECT_EQ(s.link.Identity().DevicePath, s.hid.PathOf(pinned)) << c.what;
    }
}

// A serial number without a terminator fills the whole buffer, to its last odd byte.
TEST(BoardPin, SerialFillingTheWholeBufferIsComparedToItsLastByte) {
    BoardIdentity board;
    board.VendorId = 0x0400;
    board.ProductId = 0xC35C;
    board.SerialNumber.fill('R');
    const BoardPin pin = BoardPin::Of(board);
    EXPECT_TRUE(pin.Matches(board));

    BoardIdentity other = board;
    other.SerialNumber.back() = 'S';
    EXPECT_FALSE(pin.Matches(other));
    other = board;
    other.ProductId = 0xC360;
    EXPECT_FALSE(pin.Matches(other));
    // Whatever a buffer holds behind the terminator is no part of the serial.
    board.SerialNumber[20] = 0;
    board.SerialNumber[21] = 0;
    other = board;
    other.SerialNumber.back() = 'S';
    EXPECT_TRUE(BoardPin::Of(board).Matches(other));
}

TEST(PinnedDiscovery, ArmedPinTakesTheFirstBoardFoundAndKeepsIt) {
    SimLink s;
    s.link.PinBoard();
    EXPECT_TRUE(s.link.PinArmed());
    EXPECT_FALSE(s.link.Pinned());

    // No board yet: the pin stays armed.
    EXPECT_FALSE(s.link.USBDeviceDetect_Win32());
    EXPECT_TRUE(s.link.PinArmed());

    sim::Board& first = s.Add("C");
    sim::Board& second = s.Add("R");
    ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
    EXPECT_FALSE(s.link.PinArmed());
    ASSERT_TRUE(s.link.Pinned());
    EXPECT_TRUE(s.link.Pinned()->Matches(s.link.Identity()));
    EXPECT_EQ(s.link.Identity().DevicePath, s.hid.PathOf(first));

    first.Unplug();
    EXPECT_FALSE(s.link.USBDeviceDetect_Win32());
    EXPECT_EQ(s.link.Identity().DevicePath, s.hid.PathOf(first));
    EXPECT_TRUE(second.Reports().empty());
}

TEST(UnpinnedDiscovery, TakesWhicheverAcceptedBoardComesFirst) {
    SimLink s;
    sim::Board& r = s.Add("R");
    sim::Board& c = s.Add("C");
    ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
    EXPECT_EQ(s.link.Identity().DevicePath, s.hid.PathOf(r));
    r.Unplug();
    ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
    EXPECT_EQ(s.link.Identity().DevicePath, s.hid.PathOf(c));
    EXPECT_EQ(s.link.Identity().BoardType(), 'C');

    // And so does the wait for a restarting board.
    r.Replug();
    ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
    ASSERT_TRUE(s.link.USBFlashCommand(MEM_RESTART, {}, 0, 0));
    EXPECT_TRUE(s.link.USBWaitForDevice(2000));
    EXPECT_EQ(s.link.Identity().BoardType(), 'C');
}

// The pinned 'R' board restarts while a 'C' board is on the bus in front of it, behind it, or
// under the path the link remembers.
class PinnedWait : public ::testing::TestWithParam<bool> {
  protected:
    // `otherFirst`: the 'C' board enumerates first.
    void SetUp() override {
        if (GetParam()) {
            other_ = &s.Add("C");
            pinned_ = &s.Add("R");
        } else {
            pinned_ = &s.Add("R");
            other_ = &s.Add("C");
        }
        PinTo(s, *pinned_);
        pinned_->ClearRecords();
        other_->ClearRecords();
    }
    void Restart() {
        ASSERT_TRUE(s.link.USBFlashCommand(MEM_RESTART, {}, 0, 0));
        ASSERT_EQ(pinned_->RestartCount(), 1u);
    }

    SimLink s;
    sim::Board* pinned_ = nullptr;
    sim::Board* other_ = nullptr;
};

TEST_P(PinnedWait, WaitsOutTheRestartOfThePinnedBoard) {
    Restart();
    const uint64_t before = s.clock.ElapsedMs();
    EXPECT_TRUE(s.link.USBWaitForDevice(2000));
    EXPECT_GE(s.clock.ElapsedMs() - before, pinned_->Preset().restartOffBusMs);
    EXPECT_EQ(s.link.Identity().DevicePath, s.hid.PathOf(*pinned_));
    EXPECT_EQ(s.link.Identity().BoardType(), 'R');
    EXPECT_TRUE(other_->Reports().empty());
    EXPECT_FALSE(s.link.DeviceOpen());
}

TEST_P(PinnedWait, FailsWhenThePinnedBoardDoesNotComeBack) {
    Restart();
    pinned_->Unplug();
    EXPECT_FALSE(s.link.USBWaitForDevice(2000));
    EXPECT_EQ(s.link.Identity().DevicePath, s.hid.PathOf(*pinned_));
    EXPECT_EQ(s.link.Identity().BoardType(), 'R');
    EXPECT_TRUE(other_->Reports().empty());
    EXPECT_FALSE(s.link.DeviceOpen());
    EXPECT_EQ(s.hid.OpenHandleCount(), 0u);
}

TEST_P(PinnedWait, RememberedPathLeadingToAnotherDeviceIsNotTheBoard) {
    Restart();
    // The restarting board's old path was handed to the other board meanwhile.
    s.link.Identity().DevicePath = s.hid.PathOf(*other_);
    EXPECT_TRUE(s.link.USBWaitForDevice(2000));
    EXPECT_EQ(s.link.Identity().DevicePath, s.hid.PathOf(*pinned_));
    EXPECT_EQ(s.link.Identity().BoardType(), 'R');
    EXPECT_TRUE(other_->Reports().empty());

    pinned_->Unplug();
    s.link.Identity().DevicePath = s.hid.PathOf(*other_);
    EXPECT_FALSE(s.link.USBWaitForDevice(10));
    EXPECT_TRUE(other_->Reports().empty());
    EXPECT_EQ(s.hid.OpenHandleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(OtherBoardFirstOrSecond, PinnedWait, ::testing::Bool());

TEST(BoardOperation, PinsTheBoardItStartsWithAndUnpinsAtItsEnd) {
    SimLink s;
    sim::Board& r = s.Attach("R");
    s.Add("C");
    s.link.SetLastBackup("before");
    {
        BoardOperation op(s.link);
        ASSERT_TRUE(s.link.Pinned());
        EXPECT_TRUE(s.link.Pinned()->Matches(s.link.Identity()));
        EXPECT_EQ(s.link.LastBackup(), "");
        s.link.SetLastBackup("outer");
        {
            // Part of the outer operation: its backup and pin stay.
            BoardOperation inner(s.link);
            EXPECT_EQ(s.link.LastBackup(), "outer");
            EXPECT_TRUE(s.link.Pinned());
        }
        EXPECT_TRUE(s.link.Pinned());
        r.Unplug();
        EXPECT_FALSE(s.link.USBDeviceDetect_Win32());
        r.Replug();
    }
    EXPECT_FALSE(s.link.Pinned());
    EXPECT_FALSE(s.link.PinArmed());
    // The failure message of the operation that ended may still name its backup.
    EXPECT_EQ(s.link.LastBackup(), "outer");
    r.Unplug();
    ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
    EXPECT_EQ(s.link.Identity().BoardType(), 'C');
}

TEST(BoardOperation, KeepsAPinThatWasThereBefore) {
    SimLink s;
    s.Add("C");
    sim::Board& r = s.Add("R");
    PinTo(s, r);
    {
        BoardOperation op(s.link);
        EXPECT_TRUE(s.link.Pinned()->Matches(s.link.Identity()));
    }
    ASSERT_TRUE(s.link.Pinned());
    r.Unplug();
    EXPECT_FALSE(s.link.USBDeviceDetect_Win32());
    EXPECT_EQ(s.link.Identity().DevicePath, s.hid.PathOf(r));
}

TEST(BoardOperation, ArmedPinTakesTheBoardTheOperationFindsAndKeepsItAfterwards) {
    SimLink s;
    s.link.PinBoard();
    {
        // No board yet: the operation ends as armed as it began.
        BoardOperation op(s.link);
        EXPECT_FALSE(s.link.USBDeviceDetect_Win32());
        EXPECT_TRUE(s.link.PinArmed());
    }
    EXPECT_TRUE(s.link.PinArmed());
    EXPECT_FALSE(s.link.Pinned());

    sim::Board& c = s.Add("C");
    s.Add("R");
    {
        BoardOperation op(s.link);
        ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
        EXPECT_TRUE(s.link.Pinned());
    }
    ASSERT_TRUE(s.link.Pinned());
    EXPECT_FALSE(s.link.PinArmed());
    c.Unplug();
    EXPECT_FALSE(s.link.USBDeviceDetect_Win32());
    EXPECT_EQ(s.link.Identity().BoardType(), 'C');
}

TEST(BoardOperation, OnANewLinkPinsTheFirstBoardForItsOwnLifeOnly) {
    SimLink s;
    sim::Board& c = s.Add("C");
    s.Add("R");
    {
        BoardOperation op(s.link);
        EXPECT_TRUE(s.link.PinArmed());
        ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
        ASSERT_TRUE(s.link.Pinned());
        c.Unplug();
        EXPECT_FALSE(s.link.USBDeviceDetect_Win32());
        c.Replug();
    }
    EXPECT_FALSE(s.link.Pinned());
    EXPECT_FALSE(s.link.PinArmed());
    c.Unplug();
    ASSERT_TRUE(s.link.USBDeviceDetect_Win32());
    EXPECT_EQ(s.link.Identity().BoardType(), 'R');
}

}  // namespace
}  // namespace zelvo
