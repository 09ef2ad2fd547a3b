/*
 * Checks how a link rewrites a command packet to suit the board it is attached to. Translate
 * carries five packet fields through DeviceLink::MakeCompatible and back, so each table row is an
 * input and the exact packet expected from it. The result depends on the identity the link holds,
 * so a board is attached, or its identity assigned, before Translate runs. The same input can give
 * different results on "U" and "legacy", and on the legacy board a port/bit write even sends a
 * read to the board during the translation.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "support/sim_link.h"

namespace zelvo {
namespace {

using test::SimLink;

struct Fields {
    uint8_t cmd, data, addr, i2cid, data1;
    bool operator==(const Fields&) const = default;
};

// Prints the input row after a failed comparison, and the two values that EXPECT_EQ compared. The
// text takes 40 characters plus the terminator, so it fits the 64-byte buffer; snprintf would cut
// off a longer one.
std::ostream& operator<<(std::ostream& out, const Fields& f) {
    char text[64];
    std::snprintf(text, sizeof text, "Cmd %02X Data %02X Addr %02X I2CID %02X DATA1 %02X", f.cmd,
                  f.data, f.addr, f.i2cid, f.data1);
    return out << text;
}

Fields Translate(DeviceLink& link, Fields in) {
    USBPacket packet;
    packet.Cmd = in.cmd;
    packet.Data = in.data;
    packet.Addr = in.addr;
    packet.I2CID = in.i2cid;
    packet.DATA1 = in.data1;
    link.MakeCompatible(packet);
    return {packet.Cmd, packet.Data, packet.Addr, packet.I2CID, packet.DATA1};
}

TEST(MakeCompatible, CurrentBoard) {
    struct Case {
        Fields in;
        Fields out;
    };
    // Write rows that become 0x38 carry the complement of Data in Addr: 0x0F gives 0xF0. Rows that
    // end in 0xF8 change only the command byte and keep the other four fields.
    const Case cases[] = {
        // write pin memory becomes the port/bit command
        {{0x18, 0x0F, 0xA5, 0, 0}, {0x38, 0x0F, 0xF0, 3, 1}},
        {{0x19, 0x0F, 0xA5, 0, 0}, {0x38, 0x0F, 0xF0, 3, 1}},  // flags not carried over
        // read pin memory: first entry of 0xD0 wins; Addr and Data cleared
        {{0x08, 0x12, 0xD0, 7, 7}, {0x38, 0x00, 0x00, 2, 3}},
        {{0x18, 0x01, 0x99, 0, 0}, {0xF8, 0x01, 0x99, 0, 0}},  // no such pin address
        // analog channel
        {{0x30, 0, 0x85, 0, 0}, {0x30, 0, 0x05, 0, 0}},
        {{0x30, 0, 0xFF, 0, 0}, {0x30, 0, 0xFF, 0, 0}},
        {{0x30, 0, 0x0F, 0, 0}, {0x30, 0, 0x07, 0, 0}},
        {{0x30, 0, 0x20, 0, 0}, {0x30, 0, 0x20, 0, 0}},
        {{0x40, 0x0F, 0x55, 9, 9}, {0x38, 0x0F, 0xF0, 1, 3}},
        {{0x50, 0x0F, 0x55, 9, 9}, {0x38, 0x00, 0x00, 2, 2}},
        {{0x60, 1, 0x22, 0, 0}, {0x60, 1, 0x22, 0x60, 1}},
        {{0x91, 1, 2, 3, 4}, {0xF8, 1, 2, 3, 4}},
        {{0xD1, 1, 2, 3, 4}, {0xF8, 1, 2, 3, 4}},
        {{0x70, 1, 2, 3, 4}, {0xF8, 1, 2, 3, 4}},
        // unchanged classes
        {{0x13, 1, 2, 3, 4}, {0x13, 1, 2, 3, 4}},
        {{0x2B, 1, 2, 3, 4}, {0x2B, 1, 2, 3, 4}},
        {{0x38, 1, 2, 3, 4}, {0x38, 1, 2, 3, 4}},
        {{0x7A, 1, 2, 3, 4}, {0x7A, 1, 2, 3, 4}},
    };
    SimLink s;
    s.Attach("U");
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(s.link, c.in), c.out) << c.in;
    }
}

TEST(MakeCompatible, LegacyBoard) {
    struct Case {
        Fields in;
        Fields out;
    };
    // The 0x30 rows move the channel up four bits and add 2: 0x03 gives 0x32, and 0x1F gives
    // 0x1F2, of which 0xF2 is left.
    const Case cases[] = {
        {{0x18, 0x0F, 0xA5, 0, 0}, {0x18, 0x0F, 0xA5, 0, 0}},
        {{0x30, 0, 0x03, 0, 0}, {0x30, 0, 0x32, 0, 0}},
        {{0x30, 0, 0x1F, 0, 0}, {0x30, 0, 0xF2, 0, 0}},  // kept to 8 bits
        {{0x40, 1, 2, 3, 4}, {0x40, 1, 2, 3, 4}},
        {{0x60, 1, 0x05, 0, 0}, {0xF8, 1, 0x05, 0x60, 1}},
        {{0x60, 1, 0x3A, 0, 0}, {0x60, 1, 0x3A, 0x60, 1}},
        {{0x60, 1, 0x00, 0, 0}, {0x60, 1, 0x00, 0x60, 1}},
        {{0xD1, 1, 2, 3, 4}, {0xD1, 1, 2, 3, 4}},
        {{0x70, 1, 2, 3, 4}, {0xF8, 1, 2, 3, 4}},
        // port/bit command with bit 2: read the pin address
        {{0x38, 0x55, 0x66, 1, 2}, {0x08, 0xA2, 0x66, 0, 2}},
        {{0x38, 0x55, 0x66, 9, 1}, {0xF8, 0x55, 0x66, 9, 1}},  // no such port/bit
    };
    SimLink s;
    s.Attach("legacy");
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(s.link, c.in), c.out) << c.in;
    }
}

TEST(MakeCompatible, LegacyPortBitWriteMergesTheCurrentPinValue) {
    SimLink s;
    sim::Board& board = s.Attach("legacy");
    // The order of the merge matters: 0xF0 with 0x0F set is 0xFF, and clearing 0x03 then leaves
    // 0xFC. Clearing first would end at 0xFF.
    board.PinMemory()[0xA5] = 0xF0;
    // (port 3, bit 1) is pin address 0xA5: set bits 0x0F, clear bits 0x03.
    EXPECT_EQ(Translate(s.link, {0x38, 0x0F, 0x03, 3, 1}), (Fields{0x18, 0xFC, 0xA5, 0, 1}));
    const auto reads = board.CommandPackets(0x08);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].bytes[kPacketData], 0xA5);
    EXPECT_EQ(reads[0].bytes[kPacketAddr], 0xA5);
}

TEST(MakeCompatible, LogsEachPinTableEntryTriedWhileDiagnosticsAreOn) {
    SimLink s;
    s.Attach("U");
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    Diagnostics diagnostics(log);
    diagnostics.SetDebugLevel(1);
    DeviceLink link(s.hid, s.clock, diagnostics);
    // This link has its own diagnostics and has run no discovery, so it takes over the identity of
    // the attached link to translate for the same board.
    link.Identity() = s.link.Identity();
    Translate(link, {0x18, 0x0F, 0xA5, 0, 0});  // 0xA5 is the sixth entry
    std::rewind(log);
    std::string text;
    for (int c; (c = std::fgetc(log)) != EOF;) {
        text += static_cast<char>(c);
    }
    std::fclose(log);
    std::string expected;
    for (int i = 0; i < 6; ++i) {
        expected += "\nWritePinMem, Addr=A5, Data=F\n";
    }
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace zelvo
