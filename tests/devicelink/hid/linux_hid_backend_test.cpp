/*
 * Tests the Linux HID backend without devices, by pointing it at a sysfs tree from the test data
 * and at a temporary directory in place of the device directory. Facts about a device (ids, report
 * lengths, serial) come from the sysfs tree, while opening, reading and writing go through a FIFO
 * of the same node name. A test therefore creates the node, opens it through the backend, and acts
 * as the device at the other end. A final test runs the backend on the real machine and accepts
 * whatever nodes it finds.
 */
#include "devicelink/hid/linux_hid_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo {
namespace {

using Bytes = std::vector<uint8_t>;

// Device nodes are FIFOs in a temporary directory: the backend's descriptor is one end, the test
// holds the other and plays the device.
class LinuxHidBackendTest : public ::testing::Test {
  protected:
    // The backend takes the temporary directory's path, so devDir_ must be built first. Members
    // are built in the order they are declared, which puts devDir_ ahead of backend_.
    LinuxHidBackendTest()
        : backend_(MakeLinuxHidBackend(
              {std::string(ZELVO_TEST_DATA_DIR) + "/sysfs", devDir_.Path().string()})) {}

    // Closes the test's descriptors. Afterwards the members go in reverse order, so the backend is
    // destroyed before the directory that holds its nodes.
    ~LinuxHidBackendTest() override {
        for (const int fd : deviceEnds_) {
            close(fd);
        }
    }

    std::string MakeNode(const std::string& name) {
        const std::string path = (devDir_ / name).string();
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    // The device's end of a node.
    int DeviceEnd(const std::string& path) {
        // On Linux, opening a FIFO for both reading and writing succeeds without waiting for a
        // peer, and lets one descriptor play the device in both directions. Non-blocking mode
        // makes a read from an empty FIFO, or a write to a full one, return at once instead of
        // hanging the test.
        const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
        EXPECT_GE(fd, 0);
        deviceEnds_.push_back(fd);
        return fd;
    }

    // Takes whatever one read returns, up to 512 bytes. An error or an empty FIFO gives an empty
    // vector, and the check on got keeps -1 from being turned into a huge size.
    static Bytes Drain(int fd) {
        Bytes bytes(512);
        const ssize_t got = read(fd, bytes.data(), bytes.size());
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return bytes;
    }

    // Keep this ahead of backend_: the constructor passes its path to the backend.
    test::TempDir devDir_;
    std::unique_ptr<HidBackend> backend_;
    std::vector<int> deviceEnds_;
};

// No node is created here, so the paths are built from the sysfs listing alone. A listed path can
// still fail to open, which the next test relies on.
TEST_F(LinuxHidBackendTest, EnumeratesTheNodesOfTheHidrawClassInNumericOrder) {
    const std::string dev = devDir_.Path().string();
    EXPECT_EQ(backend_->EnumerateInterfaces(),
              (std::vector<std::string>{dev + "/hidraw0", dev + "/hidraw2", dev + "/hidraw3",
                                        dev + "/hidraw10"}));
}

TEST_F(LinuxHidBackendTest, OpeningAMissingNodeFails) {
    EXPECT_EQ(backend_->Open((devDir_ / "hidraw0").string()), HidBackend::kInvalidHandle);
}

TEST_F(LinuxHidBackendTest, AttributesCapabilitiesAndSerialOfEachDevice) {
    // One device of the sysfs tree and what the backend must report for it. The input and output
    // lengths include the report id byte: hidraw0 delivers 8 data bytes and reports 9. The
    // Bluetooth device has no USB device above it, so its version is 0 and it has no serial.
    struct Case {
        std::string node;
        uint16_t vendor, product, version;
        uint16_t input, output;
        std::optional<std::string> serial;
    };
    const Case cases[] = {
        {"hidraw0", 0x16C0, 0xC35C, 0x0517, 9, 65, "U000000000004"},
        {"hidraw10", 0x10C4, 0x82CD, 0x0312, 17, 64, "R0000000000X"},
        {"hidraw2", 0x046D, 0xC31C, 0x6400, 9, 2, std::nullopt},
        {"hidraw3", 0x046D, 0xB016, 0x0000, 4, 0, std::nullopt},  // Bluetooth: not on USB
    };
    for (const auto& c : cases) {
        const HidBackend::Handle handle = backend_->Open(MakeNode(c.node));
        ASSERT_NE(handle, HidBackend::kInvalidHandle) << c.node;

        const auto attributes = backend_->GetAttributes(handle);
        ASSERT_TRUE(attributes.has_value()) << c.node;
        EXPECT_EQ(attributes->vendorId, c.vendor) << c.node;
        EXPECT_EQ(attributes->productId, c.product) << c.node;
        EXPECT_EQ(attributes->versionNumber, c.version) << c.node;

        const auto caps = backend_->GetCapabilities(handle);
        ASSERT_TRUE(caps.has_value()) << c.node;
        EXPECT_EQ(caps->inputReportByteLength, c.input) << c.node;
        EXPECT_EQ(caps->outputReportByteLength, c.output) << c.node;

        // The filler 0xEE shows which bytes the backend wrote. The expected buffer starts from the
        // same filler, so writing past the terminator fails the comparison.
        Bytes serial(255, 0xEE);
        const bool gotSerial = backend_->GetSerialNumberString(handle, serial);
        ASSERT_EQ(gotSerial, c.serial.has_value()) << c.node;
        if (c.serial) {
            Bytes expected(255, 0xEE);
            // The serial arrives as little-endian UTF-16, with character i at bytes 2i and 2i+1,
            // followed by two zero bytes. The 13 characters of the first serial fill bytes 0 to
            // 25, the terminator is at 26 and 27, and byte 28 onwards must stay 0xEE.
            for (size_t i = 0; i < c.serial->size(); ++i) {
                expected[2 * i] = static_cast<uint8_t>((*c.serial)[i]);
                expected[2 * i + 1] = 0;
            }
            expected[2 * c.serial->size()] = 0;
            expected[2 * c.serial->size() + 1] = 0;
            EXPECT_EQ(serial, expected) << c.node;
        }
        backend_->Close(handle);
    }
}

TEST_F(LinuxHidBackendTest, OutputReportGoesOutWholeWithItsReportId) {
    const std::string path = MakeNode("hidraw0");
    const HidBackend::Handle handle = backend_->Open(path);
    ASSERT_NE(handle, HidBackend::kInvalidHandle);
    const int device = DeviceEnd(path);

    // 65 bytes is the output length of hidraw0: the report id 0 plus 64 data bytes. A hidraw write
    // expects the id in front, so the device end must receive all 65 bytes. The last byte is set
    // so that a truncated write would show.
    Bytes report(65, 0);
    report[3] = 0x90;
    report[64] = 0x5A;
    EXPECT_EQ(backend_->WriteOutputReport(handle, report, 500), HidBackend::kWaitCompleted);
    EXPECT_EQ(Drain(device), report);
}

TEST_F(LinuxHidBackendTest, OutputReportTimesOutWhileTheDeviceTakesNothing) {
    const std::string path = MakeNode("hidraw0");
    const HidBackend::Handle handle = backend_->Open(path);
    ASSERT_NE(handle, HidBackend::kInvalidHandle);
    const int device = DeviceEnd(path);
    const Bytes chunk(4096, 0xAA);
    // Fills the FIFO through the device's own end. Both ends share one buffer, so the backend's
    // write then finds no room.
    while (write(device, chunk.data(), chunk.size()) > 0) {
    }
    // Confirms that the loop ended because the FIFO was full and not for some other error. It must
    // come directly after the loop, before another call can change errno.
    ASSERT_EQ(errno, EAGAIN);

    EXPECT_EQ(backend_->WriteOutputReport(handle, Bytes(65, 0), 0), HidBackend::kWaitTimeout);
}

TEST_F(LinuxHidBackendTest, InputReportOfADeviceWithoutReportIdsGetsIdZeroInFront) {
    const std::string path = MakeNode("hidraw0");
    const HidBackend::Handle handle = backend_->Open(path);
    ASSERT_NE(handle, HidBackend::kInvalidHandle);
    const int device = DeviceEnd(path);

    const Bytes sent = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    ASSERT_EQ(write(device, sent.data(), sent.size()), 8);
    // The buffer is longer than the report. The id 0 goes to byte 0, the eight delivered bytes to
    // 1 to 8, and bytes 9 to 11 must keep their filler.
    Bytes buffer(12, 0xEE);
    EXPECT_EQ(backend_->ReadInputReport(handle, buffer, 200), HidBackend::kWaitCompleted);
    EXPECT_EQ(buffer,
              (Bytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0xEE, 0xEE, 0xEE}));
}

TEST_F(LinuxHidBackendTest, InputReportOfADeviceWithReportIdsComesAsDelivered) {
    const std::string path = MakeNode("hidraw10");
    const HidBackend::Handle handle = backend_->Open(path);
    ASSERT_NE(handle, HidBackend::kInvalidHandle);
    const int device = DeviceEnd(path);

    // The first byte, 0x01, is already the report id, so the backend must not put another one in
    // front. A buffer of exactly four bytes would lose the last data byte if it did.
    const Bytes sent = {0x01, 0xA0, 0xA1, 0xA2};
    ASSERT_EQ(write(device, sent.data(), sent.size()), 4);
    Bytes buffer(4, 0xEE);
    EXPECT_EQ(backend_->ReadInputReport(handle, buffer, 200), HidBackend::kWaitCompleted);
    EXPECT_EQ(buffer, sent);
}

TEST_F(LinuxHidBackendTest, InputReportTimesOutWhenNothingArrives) {
    const std::string path = MakeNode("hidraw0");
    const HidBackend::Handle handle = backend_->Open(path);
    ASSERT_NE(handle, HidBackend::kInvalidHandle);
    Bytes buffer(9, 0xEE);
    EXPECT_EQ(backend_->ReadInputReport(handle, buffer, 0), HidBackend::kWaitTimeout);
    // A timeout must leave the caller's buffer untouched, without even the id byte that a
    // completed read puts in front.
    EXPECT_EQ(buffer, Bytes(9, 0xEE));
}

TEST_F(LinuxHidBackendTest, ClosedOrUnknownHandlesFailEveryCall) {
    const HidBackend::Handle handle = backend_->Open(MakeNode("hidraw0"));
    ASSERT_NE(handle, HidBackend::kInvalidHandle);
    backend_->Close(handle);
    backend_->Close(handle);  // closing twice is harmless

    // Covers a handle that was valid once, the invalid constant, and a number that was not handed
    // out. Transfers must report failure and not a timeout, so that a caller does not take a dead
    // handle for a slow device.
    for (const HidBackend::Handle gone : {handle, HidBackend::kInvalidHandle, 1234}) {
        Bytes buffer(255, 0);
        EXPECT_FALSE(backend_->GetAttributes(gone).has_value());
        EXPECT_FALSE(backend_->GetCapabilities(gone).has_value());
        EXPECT_FALSE(backend_->GetSerialNumberString(gone, buffer));
        EXPECT_FALSE(backend_->GetIndexedString(gone, 244, buffer));
        EXPECT_EQ(backend_->WriteOutputReport(gone, Bytes(65, 0), 0), HidBackend::kWaitFailed);
        EXPECT_EQ(backend_->ReadInputReport(gone, buffer, 0), HidBackend::kWaitFailed);
    }
}

TEST_F(LinuxHidBackendTest, NodeWithoutSysfsEntryOpensButHasNoAttributesOrReportLayout) {
    // The sysfs tree has no entry for node 7. Opening needs just the node, while the queries
    // depend on sysfs and have nothing to answer from.
    const std::string path = MakeNode("hidraw7");
    const HidBackend::Handle handle = backend_->Open(path);
    ASSERT_NE(handle, HidBackend::kInvalidHandle);
    DeviceEnd(path);
    Bytes buffer(9, 0);
    EXPECT_FALSE(backend_->GetAttributes(handle).has_value());
    EXPECT_FALSE(backend_->GetCapabilities(handle).has_value());
    EXPECT_FALSE(backend_->GetSerialNumberString(handle, buffer));
    // Whether the first byte read is a report id is unknown, so reading is refused.
    EXPECT_EQ(backend_->ReadInputReport(handle, buffer, 0), HidBackend::kWaitFailed);
    // Writing still works, because the caller's bytes already carry the report id and no layout
    // has to be known.
    EXPECT_EQ(backend_->WriteOutputReport(handle, Bytes(9, 0), 0), HidBackend::kWaitCompleted);
}

TEST_F(LinuxHidBackendTest, HandlesOfOpenDevicesAreDistinct) {
    const HidBackend::Handle first = backend_->Open(MakeNode("hidraw0"));
    const HidBackend::Handle second = backend_->Open(MakeNode("hidraw10"));
    ASSERT_NE(first, HidBackend::kInvalidHandle);
    ASSERT_NE(second, HidBackend::kInvalidHandle);
    EXPECT_NE(first, second);
    // Both devices are open at once, so the differing product ids prove that a handle leads to its
    // own device and not to the latest one opened.
    EXPECT_EQ(backend_->GetAttributes(first)->productId, 0xC35C);
    EXPECT_EQ(backend_->GetAttributes(second)->productId, 0x82CD);
}

TEST_F(LinuxHidBackendTest, IndexedStringsNeedTheBoundUsbServices) {
    const HidBackend::Handle handle = backend_->Open(MakeNode("hidraw0"));
    ASSERT_NE(handle, HidBackend::kInvalidHandle);
    // Bind is not called in this test. Indexed strings are refused without it, whereas the serial
    // in the earlier test was read from sysfs on an unbound backend.
    EXPECT_FALSE(backend_->IsBound());
    Bytes buffer(8, 0xEE);
    EXPECT_FALSE(backend_->GetIndexedString(handle, 244, buffer));
    // A USB string index is a single byte, so 256 does not name a string.
    EXPECT_FALSE(backend_->GetIndexedString(handle, 256, buffer));
    EXPECT_EQ(buffer, Bytes(8, 0xEE));
}

// On the machine itself: whatever hidraw nodes there are, enumeration lists them in order and
// every call on them returns without harm.
TEST(LinuxHidBackendOnThisMachine, EnumeratesAndQueriesWhateverIsPresent) {
    auto backend = MakeLinuxHidBackend();
    EXPECT_TRUE(backend->SpeaksToHardware());
    // The result is ignored on purpose of the test's scope: a machine where the USB services
    // cannot be bound must still enumerate.
    backend->Bind();
    const std::vector<std::string> paths = backend->EnumerateInterfaces();
    const std::string prefix = "/dev/hidraw";
    // Starting at -1 lets node 0 pass the first strictly-greater comparison.
    long previous = -1;
    for (const std::string& path : paths) {
        // Demands the prefix followed by at least one digit and nothing else. It is an ASSERT
        // because std::stol below throws on a suffix without digits.
        ASSERT_TRUE(path.starts_with(prefix) && path.size() > prefix.size() &&
                    path.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
            << path;
        const long number = std::stol(path.substr(prefix.size()));
        EXPECT_GT(number, previous);
        previous = number;
        const HidBackend::Handle handle = backend->Open(path);
        // The user running the test may lack access to a node, so a refused open is not a failure.
        // The queries are made only to see that they return, as their answers depend on the
        // machine.
        if (handle != HidBackend::kInvalidHandle) {
            backend->GetAttributes(handle);
            backend->GetCapabilities(handle);
            backend->Close(handle);
        }
    }
    backend->Release();
    EXPECT_FALSE(backend->IsBound());
}

}  // namespace
}  // namespace zelvo
