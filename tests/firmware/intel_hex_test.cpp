/*
 * Checks the conversion of Intel HEX text into a flat byte buffer, from single digit groups up to
 * whole texts. Each conversion test feeds records to HexToBinary, then compares the returned end,
 * the stored bytes and in some cases the logged messages. The returned end is the highest address
 * after a completed data record, not the number of bytes stored. Records outside the 64 KiB range
 * are placed at the previous end or dropped.
 */
#include "firmware/intel_hex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zelvo {
namespace {

// Diagnostics writing into a temporary file the test can read back.
class CapturedDiagnostics {
  public:
    explicit CapturedDiagnostics(bool on) {
        diagnostics.AdoptOutput(std::tmpfile());
        diagnostics.SetDebugLevel(on ? 1 : 0);
    }
    // Flushing before the rewind puts pending output into the file and allows the switch from
    // writing to reading on the same stream. Reading to EOF leaves the position at the end again.
    std::string Text() const {
        std::FILE* file = diagnostics.Out();
        std::fflush(file);
        std::rewind(file);
        std::string text;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            text += static_cast<char>(c);
        }
        return text;
    }
    Diagnostics diagnostics;
};

TEST(ParseHexDigits, ReadsLikeScanfHex) {
    struct Case {
        std::string_view chars;
        size_t count;
        uint16_t value;
    };
    // The count is an upper limit on the characters looked at, so "12345" with 4 gives 0x1234. A
    // leading space uses up one of them, and the first non-digit ends the number: "1G" gives 1 and
    // "G1" gives 0.
    const Case cases[] = {
        {"1A", 2, 0x1A},
        {"ff", 2, 0xFF},
        {"FFFF", 4, 0xFFFF},
        {"12345", 4, 0x1234},
        {" 1", 2, 0x01},
        {"1G", 2, 0x01},
        {"G1", 2, 0},
        {"", 2, 0},
        {"4\0"
         "1",
         2, 0x4},
        {"0400", 2, 0x04},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseHexDigits(c.chars, c.count), c.value) << c.chars;
    }
}

// The record reads as count 04, address 0000, type 00, data 01 02 03 04 and checksum F2, so the
// end is 0 + 4. Debug output is on here to show that an ordinary text logs nothing.
TEST(HexToBinary, StoresDataRecordsAndReturnsTheEnd) {
    CapturedDiagnostics log(true);
    std::vector<uint8_t> dest(16, 0);
    EXPECT_EQ(HexToBinary(":0400000001020304F2\n:00000001FF\n", dest, log.diagnostics), 4u);
    EXPECT_EQ(dest, (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(log.Text(), "");
}

TEST(HexToBinary, TextMustStartWithARecord) {
    Diagnostics quiet;
    std::vector<uint8_t> dest(8, 0);
    EXPECT_EQ(HexToBinary(" :0400000001020304F2\n", dest, quiet), 0u);
    EXPECT_EQ(HexToBinary("", dest, quiet), 0u);
    EXPECT_EQ(dest, std::vector<uint8_t>(8, 0));
}

TEST(HexToBinary, HighestEndOverRecordsInAnyOrderAndStopsAtEndRecord) {
    Diagnostics quiet;
    std::vector<uint8_t> dest(0x40, 0);
    // The first record ends at 0x20 + 2 = 0x22 and the second, lower one at 0x11, so the maximum
    // is returned and not the last end. Had the record behind the end record been read, the result
    // would be 0x31. The first record's checksum byte is 00 although its other bytes sum to 0x187,
    // so these tests do not depend on matching checksums.
    const std::string text = ":02002000AABB00\r\n:0100100011DE\r\n:00000001FF\r\n:01003000CC00\r\n";
    EXPECT_EQ(HexToBinary(text, dest, quiet), 0x22u);
    EXPECT_EQ(dest[0x20], 0xAA);
    EXPECT_EQ(dest[0x21], 0xBB);
    EXPECT_EQ(dest[0x10], 0x11);
    EXPECT_EQ(dest[0x30], 0) << "records after the end record are not read";
}

TEST(HexToBinary, WithoutEndRecordEndsAtTheLastRecordOrTheFirstNul) {
    Diagnostics quiet;
    std::vector<uint8_t> dest(0x20, 0);
    // The NUL is appended as a character because a plain literal would end there when turned into
    // a string. Reading past it would store 0xFF at 0x10 and return 0x11.
    const std::string text = std::string(":0200000001020000\n", 18) + '\0' + ":01001000FF00\n";
    EXPECT_EQ(HexToBinary(text, dest, quiet), 2u);
    EXPECT_EQ(dest[0x10], 0);
}

TEST(HexToBinary, RecordOutsideRomMovesToThePreviousEnd) {
    CapturedDiagnostics log(true);
    std::vector<uint8_t> dest(16, 0);
    // Four bytes from 0xFFFE would reach 0x10002, past the 64 KiB range, so the whole record moves
    // to the previous end 4 and the new end is 8.
    const std::string text = ":0400000001020304F2\n:04FFFE00AABBCCDD00\n:00000001FF\n";
    EXPECT_EQ(HexToBinary(text, dest, log.diagnostics), 8u);
    EXPECT_EQ(dest,
              (std::vector<uint8_t>{1, 2, 3, 4, 0xAA, 0xBB, 0xCC, 0xDD, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(log.Text(), "Address is out of ROM area: FFFE=AA, using prev addr=4");

    // The debug level affects the message alone; the record is moved just the same.
    CapturedDiagnostics off(false);
    std::fill(dest.begin(), dest.end(), 0);
    EXPECT_EQ(HexToBinary(text, dest, off.diagnostics), 8u);
    EXPECT_EQ(off.Text(), "");
}

TEST(HexToBinary, RecordThatFitsNowhereIsDropped) {
    Diagnostics quiet;
    std::vector<uint8_t> dest(0x10000, 0);
    // The first record ends at 0xFFFE, so the moved second record would still reach 0xFFFF.
    const std::string text =
        ":0EFFF0000102030405060708090A0B0C0D0E00\n:04FFFE00AABBCCDD00\n:0100000077\n";
    EXPECT_EQ(HexToBinary(text, dest, quiet), 0xFFFEu);
    EXPECT_EQ(dest[0xFFFD], 0x0E);
    EXPECT_EQ(dest[0], 0x77) << "the conversion goes on after a dropped record";
    EXPECT_EQ(std::count(dest.begin(), dest.end(), 0xAA), 0);
}

TEST(HexToBinary, SegmentRecordsMoveFollowingDataToThePreviousEnd) {
    CapturedDiagnostics log(true);
    std::vector<uint8_t> dest(16, 0);
    // The type 02 record sets segment 0x1000, which adds 0x10000 to later addresses. Both data
    // records then lie out of range and are packed one after the other, at 4 and at 6; the gap up
    // to address 0x20 is not kept.
    const std::string text =
        ":0400000001020304F2\n:020000021000EC\n:0200000055AA00\n:0100200066\n:00000001FF\n";
    EXPECT_EQ(HexToBinary(text, dest, log.diagnostics), 7u);
    EXPECT_EQ(dest,
              (std::vector<uint8_t>{1, 2, 3, 4, 0x55, 0xAA, 0x66, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(log.Text(),
              "Address is out of ROM area: 10000=55, using prev addr=4"
              "Address is out of ROM area: 10020=66, using prev addr=6");
}

TEST(HexToBinary, CharacterAbove0x80EndsTheConversion) {
    Diagnostics quiet;
    std::vector<uint8_t> dest(16, 0);
    // The literal is split after \xC3 because a hex escape takes in all hex digits that follow it.
    // The first record ends at 0x12, beyond the 16-byte buffer, and still sets the result.
    const std::string text =
        ":0200100011220000\n:0400000001\xC3"
        "0304F2\n:0100080099\n";
    EXPECT_EQ(HexToBinary(text, dest, quiet), 0x12u) << "the damaged record does not count";
    EXPECT_EQ(dest[0], 0x01) << "bytes before the character stay stored";
    EXPECT_EQ(dest[1], 0);
    EXPECT_EQ(dest[8], 0) << "nothing after the character is read";

    // 0x80 itself is not above the limit: it is read as a (non-)digit.
    std::fill(dest.begin(), dest.end(), 0);
    // The data byte is the pair 0x80 and '1'. The record is completed despite the non-digit, so
    // the end is 1.
    EXPECT_EQ(HexToBinary(":01000000\x80"
                          "100\n",
                          dest, quiet),
              1u);
}

TEST(HexToBinary, TextEndingInsideARecordStopsThere) {
    Diagnostics quiet;
    std::vector<uint8_t> dest(16, 0);
    // The cut record announces 4 bytes at address 4 but brings two. Those are stored, yet the end
    // stays at 2 because the record was not completed.
    EXPECT_EQ(HexToBinary(":0200000001020000\n:04000400AABB", dest, quiet), 2u);
    EXPECT_EQ(dest[4], 0xAA);
    EXPECT_EQ(dest[6], 0);
    EXPECT_EQ(HexToBinary(":04", dest, quiet), 0u);
}

// The result can be larger than the buffer, here 4 for 2 bytes, so a caller must compare it with
// the buffer size before using it as a length.
TEST(HexToBinary, BytesBeyondTheBufferAreNotStoredButCount) {
    Diagnostics quiet;
    std::vector<uint8_t> dest(2, 0);
    EXPECT_EQ(HexToBinary(":04000000010203040000\n", dest, quiet), 4u);
    EXPECT_EQ(dest, (std::vector<uint8_t>{1, 2}));
}

}  // namespace
}  // namespace zelvo
