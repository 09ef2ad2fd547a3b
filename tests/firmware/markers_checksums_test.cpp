/*
 * Checks the search for four-byte markers, made of two 16-bit words, and the three 16-bit sums
 * over a byte range. Both take a start and an exclusive end, and an end past the data is cut to
 * its size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "firmware/checksums.h"
#include "firmware/markers.h"

namespace zelvo {
namespace {

// The offset must be at most size - 4, since the four writes are not checked. Offset 12 in the
// default 16 bytes is the last place that fits.
std::vector<uint8_t> WithMarkerAt(size_t offset, size_t size = 16) {
    std::vector<uint8_t> bytes(size, 0x24);  // half a marker everywhere, never a whole one
    bytes[offset] = 0x27;
    bytes[offset + 1] = 0x24;
    bytes[offset + 2] = 0x27;
    bytes[offset + 3] = 0x24;
    return bytes;
}

TEST(FindMarker, FindsTheWordPairAtAnyOffset) {
    for (size_t offset : {0u, 1u, 5u, 6u, 12u}) {
        EXPECT_EQ(FindMarker(WithMarkerAt(offset), VERSION_MARK), offset);
    }
    EXPECT_FALSE(FindMarker(WithMarkerAt(5), INFO_MARK));
    EXPECT_FALSE(FindMarker(std::vector<uint8_t>{0x27, 0x24, 0x27}, VERSION_MARK));
    EXPECT_FALSE(FindMarker(std::vector<uint8_t>{}, VERSION_MARK));
}

TEST(FindMarker, HonoursStartEndAndTheWordOrder) {
    std::vector<uint8_t> bytes = WithMarkerAt(3, 20);
    bytes[11] = 0x27;
    bytes[12] = 0x24;
    bytes[13] = 0x27;
    bytes[14] = 0x24;
    EXPECT_EQ(FindMarker(bytes, 4, VERSION_MARK, VERSION_MARK, bytes.size()), 11u);
    // The marker fills bytes 3 to 6, so an end of 6 cuts off its last byte and 7 is the smallest
    // end that finds it.
    EXPECT_FALSE(FindMarker(bytes, 0, VERSION_MARK, VERSION_MARK, 6));
    EXPECT_EQ(FindMarker(bytes, 0, VERSION_MARK, VERSION_MARK, 7), 3u);
    EXPECT_EQ(FindMarker(bytes, 0, VERSION_MARK, VERSION_MARK, 1000), 3u);

    // The value is little-endian: the high word is in the last two bytes.
    const std::vector<uint8_t> mixed = {0, 0x27, 0x24, 0x28, 0x24};
    // The high word is the first of the two mark arguments: 28 24 at offset 3 is APP_END_MARK, and
    // 27 24 before it is VERSION_MARK. Swapping the arguments finds nothing.
    EXPECT_EQ(FindMarker(mixed, 0, APP_END_MARK, VERSION_MARK, mixed.size()), 1u);
    EXPECT_FALSE(FindMarker(mixed, 0, VERSION_MARK, APP_END_MARK, mixed.size()));
}

TEST(Checksums, SumWordsBothWaysAndBytes) {
    const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0x80};
    struct Case {
        size_t start, end;
        uint16_t word, swapped, byte;
    };
    // In the first case 0x0201 + 0x0403 + 0xFFFF = 0x10603, kept as 0x0603. From 1 to 4 the words
    // are 0x0302 and 0xFF04, so a word sum can take in the byte at its end, while the byte sum
    // stops before it at 2 + 3 + 4 = 9.
    const Case cases[] = {
        {0, 6, 0x0603, 0x0405, 0x0208},  // both word sums wrap past 0xFFFF
        {2, 4, 0x0403, 0x0304, 0x0007},    {0, 0, 0, 0, 0},
        {1, 4, 0x0206, 0x0702, 0x0009},  // odd start: the word at 3 takes byte 4 (0xFF)
        {6, 7, 0x0080, 0x8000, 0x0080},  // the byte past the data counts as 0
        {0, 1000, 0x0683, 0x8405, 0x0288},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordSum16(bytes, c.start, c.end), c.word) << c.start << ".." << c.end;
        EXPECT_EQ(SwappedWordSum16(bytes, c.start, c.end), c.swapped) << c.start << ".." << c.end;
        EXPECT_EQ(ByteSum16(bytes, c.start, c.end), c.byte) << c.start << ".." << c.end;
    }
}

}  // namespace
}  // namespace zelvo
