/*
 * Checks the parsing and lookup that turn a hidraw node number into facts about its device, using
 * sysfs text. The lookups form a chain: list the node numbers, resolve a number to its HID and USB
 * device directories, then read release number, bus address and serial from the USB directory.
 * Tests take their input from a fixed sysfs tree in the test data, from a temporary directory they
 * fill themselves, or from literal uevent text. Absent or malformed data must come back as an
 * empty result.
 */
#include "devicelink/hid/hidraw_sysfs.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo {
namespace {

const std::filesystem::path kSysfs = std::filesystem::path(ZELVO_TEST_DATA_DIR) / "sysfs";

TEST(HidUevent, ReadsBusVendorAndProductFromTheIdLine) {
    const auto id = ParseHidUevent(
        "DRIVER=hid-generic\nHID_ID=0003:000016C0:0000c35c\nHID_NAME=board\nHID_UNIQ=U1\n");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->bus, 0x0003u);
    EXPECT_EQ(id->vendorId, 0x16C0);
    EXPECT_EQ(id->productId, 0xC35C);

    // The id line is accepted as the last line without a newline after it, and hex digits may be
    // in either case, as the first sample shows.
    const auto last = ParseHidUevent("HID_NAME=x\nHID_ID=0005:0000046D:0000B016");
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->vendorId, 0x046D);
    EXPECT_EQ(last->productId, 0xB016);
}

TEST(HidUevent, RejectsMissingOrMalformedIdLines) {
    // Each entry breaks one rule: the line must exist, its key must start the line, there must be
    // exactly three non-empty fields, the digits must be hex, and the ids must fit 16 bits. The
    // twelve-digit vendor is refused for its length although its value, 0x16C0, would fit.
    const char* cases[] = {
        "",
        "DRIVER=hid-generic\nHID_NAME=board\n",
        "XHID_ID=0003:000016C0:0000C35C\n",
        "HID_ID=0003:000016C0\n",
        "HID_ID=0003::0000C35C\n",
        "HID_ID=0003:000016G0:0000C35C\n",
        "HID_ID=0003:000116C0:0000C35C\n",      // vendor beyond 16 bits
        "HID_ID=0003:0000000016C0:0000C35C\n",  // more digits than the kernel prints
        "HID_ID=0003:000016C0:0000C35C:1\n",
    };
    for (const char* uevent : cases) {
        EXPECT_FALSE(ParseHidUevent(uevent).has_value()) << uevent;
    }
}

TEST(HidrawSysfs, NodeNumbersFromNames) {
    EXPECT_EQ(HidrawNumberFromName("hidraw0"), 0u);
    EXPECT_EQ(HidrawNumberFromName("hidraw17"), 17u);
    // Only the exact lower-case prefix followed by nothing but decimal digits counts, so signs,
    // trailing letters and a bare prefix give no number.
    for (const char* name : {"hidraw", "hidraw-1", "hidraw1a", "hiddev0", "Hidraw1", ""}) {
        EXPECT_FALSE(HidrawNumberFromName(name).has_value()) << name;
    }
}

TEST(HidrawSysfs, ListsNodesInNumericOrder) {
    // Sorting by name would place 10 before 2. The gap at 1 is part of the tree and is used below
    // as a number that does not resolve.
    EXPECT_EQ(ListHidrawNumbers(kSysfs), (std::vector<unsigned>{0, 2, 3, 10}));
}

TEST(HidrawSysfs, NoHidrawClassMeansNoNodes) {
    // An empty root stands for a system without the hidraw class, which must read as no nodes and
    // not as an error.
    test::TempDir empty;
    EXPECT_TRUE(ListHidrawNumbers(empty.Path()).empty());
    EXPECT_FALSE(ResolveHidrawDevice(empty.Path(), 0).has_value());
}

TEST(HidrawSysfs, ResolvesTheHidDeviceAndTheUsbDeviceAboveIt) {
    const auto board = ResolveHidrawDevice(kSysfs, 0);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->hidDevice.filename(), "0003:16C0:C35C.0001");
    EXPECT_EQ(board->usbDevice.filename(), "1-1");

    // A Bluetooth device through uhid has no USB device.
    const auto bluetooth = ResolveHidrawDevice(kSysfs, 3);
    ASSERT_TRUE(bluetooth.has_value());
    EXPECT_EQ(bluetooth->hidDevice.filename(), "0005:046D:B016.0004");
    EXPECT_TRUE(bluetooth->usbDevice.empty());

    EXPECT_FALSE(ResolveHidrawDevice(kSysfs, 1).has_value());
}

TEST(HidrawSysfs, ReadsReleaseNumberAddressAndSerialOfTheUsbDevice) {
    const auto board = ResolveHidrawDevice(kSysfs, 10);
    ASSERT_TRUE(board.has_value());
    const auto info = ReadUsbDeviceInfo(board->usbDevice);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->bcdDevice, 0x0312);
    EXPECT_EQ(info->busNumber, 1);
    EXPECT_EQ(info->deviceAddress, 9);
    EXPECT_EQ(info->serial, "R0000000000X");

    const auto keyboard = ResolveHidrawDevice(kSysfs, 2);
    ASSERT_TRUE(keyboard.has_value());
    const auto keyboardInfo = ReadUsbDeviceInfo(keyboard->usbDevice);
    ASSERT_TRUE(keyboardInfo.has_value());
    EXPECT_EQ(keyboardInfo->bcdDevice, 0x6400);
    // A missing serial leaves just that field empty; the numbers beside it are still returned.
    EXPECT_FALSE(keyboardInfo->serial.has_value());
}

TEST(HidrawSysfs, UsbDeviceWithUnreadableNumbersIsRejected) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "busnum", {'1', '\n'});
    test::WriteFileBytes(dir / "devnum", {'4', '\n'});
    EXPECT_FALSE(ReadUsbDeviceInfo(dir.Path()).has_value());  // no bcdDevice
    // The release number must be bare hex digits, so a 0x prefix makes the whole record
    // unreadable. The valid text 0501 below becomes 0x0501.
    test::WriteFileBytes(dir / "bcdDevice", {'0', 'x', '1', '2', '\n'});
    EXPECT_FALSE(ReadUsbDeviceInfo(dir.Path()).has_value());
    test::WriteFileBytes(dir / "bcdDevice", {'0', '5', '0', '1', '\n'});
    // The serial keeps spaces; only the kernel's newline goes.
    test::WriteFileBytes(dir / "serial", {' ', 'A', ' ', '\n'});
    const auto info = ReadUsbDeviceInfo(dir.Path());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->bcdDevice, 0x0501);
    EXPECT_EQ(info->serial, " A ");
}

TEST(HidrawSysfs, FilesOverTheLimitAreNotRead) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "f", std::vector<uint8_t>(10, 'a'));
    EXPECT_EQ(ReadSysfsFile(dir / "f", 10), std::string(10, 'a'));
    // The limit is inclusive: ten bytes pass a limit of 10, while a limit of 9 yields nothing at
    // all, not the first nine bytes.
    EXPECT_FALSE(ReadSysfsFile(dir / "f", 9).has_value());
    EXPECT_FALSE(ReadSysfsFile(dir / "missing").has_value());
}

}  // namespace
}  // namespace zelvo
