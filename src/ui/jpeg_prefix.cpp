/*
 * Assembles the opening bytes of a JPEG picture: the start marker, one segment with four
 * quantisation tables and one with four Huffman tables. BuildPrefix appends them to a growing
 * vector and copies the result into a fixed-size array. JpegPicturePrefix does this once and hands
 * out the same array afterwards.
 */
#include "ui/jpeg_prefix.h"

#include <algorithm>
#include <span>
#include <vector>

#include "platform/byte_order.h"

namespace zelvo {
namespace {

// T.81 Annex K.1 and K.2, row by row as the standard prints them.
constexpr std::array<uint8_t, 64> kLuminanceQuantisation = {
    16, 11, 10, 16, 24,  40,  51,  61,   //
    12, 12, 14, 19, 26,  58,  60,  55,   //
    14, 13, 16, 24, 40,  57,  69,  56,   //
    14, 17, 22, 29, 51,  87,  80,  62,   //
    18, 22, 37, 56, 68,  109, 103, 77,   //
    24, 35, 55, 64, 81,  104, 113, 92,   //
    49, 64, 78, 87, 103, 121, 120, 101,  //
    72, 92, 95, 98, 112, 100, 103, 99,
};

// Serves table ids 1 and 3. For id 3 its entries of 99 would become 297, so they end up at the
// limit of 255.
constexpr std::array<uint8_t, 64> kChrominanceQuantisation = {
    17, 18, 24, 47, 99, 99, 99, 99,  //
    18, 21, 26, 66, 99, 99, 99, 99,  //
    24, 26, 56, 99, 99, 99, 99, 99,  //
    47, 66, 99, 99, 99, 99, 99, 99,  //
    99, 99, 99, 99, 99, 99, 99, 99,  //
    99, 99, 99, 99, 99, 99, 99, 99,  //
    99, 99, 99, 99, 99, 99, 99, 99,  //
    99, 99, 99, 99, 99, 99, 99, 99,
};

// T.81 Annex K.3: code counts per length 1..16, then the symbols.
struct HuffmanTable {
    // The high four bits give the class (0 for DC, 1 for AC) and the low four the table id, so
    // 0x11 is AC table 1.
    uint8_t classAndId;
    // The counts must add up to the number of symbols, since a decoder uses the sum to find where
    // the table ends.
    std::array<uint8_t, 16> counts;
    // A view, not a copy: the symbol arrays must outlive the table, which the constants in this
    // namespace do.
    std::span<const uint8_t> symbols;
};

// Shared by both DC tables, which differ only in their counts.
constexpr std::array<uint8_t, 12> kDcSymbols = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

constexpr std::array<uint8_t, 162> kAcLuminanceSymbols = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
    0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
    0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
    0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
    0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
    0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
    0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa,
};

constexpr std::array<uint8_t, 162> kAcChrominanceSymbols = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
    0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
    0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
    0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
    0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
    0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
    0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa,
};

// The counts add up to 12 for each DC table and 162 for each AC table, matching the symbol arrays.
// A change to one side needs the same change to the other.
const std::array<HuffmanTable, 4>& TypicalHuffmanTables() {
    static const std::array<HuffmanTable, 4> tables = {{
        {0x00, {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, kDcSymbols},
        {0x01, {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, kDcSymbols},
        {0x10, {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d}, kAcLuminanceSymbols},
        {0x11, {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77}, kAcChrominanceSymbols},
    }};
    return tables;
}

// Position k of the zig-zag sequence as an index into a row-by-row 8x8 block: the anti-diagonals
// in turn, running up-right on even ones and down-left on odd ones.
std::array<uint8_t, 64> ZigZagOrder() {
    std::array<uint8_t, 64> order{};
    size_t k = 0;
    // Row plus column runs from 0 to 14 in an 8x8 block, which makes 15 diagonals.
    for (int diagonal = 0; diagonal < 15; ++diagonal) {
        // `first` and `last` bound the rows that lie inside the block: diagonal 9 has rows 2 to 7,
        // with columns 7 down to 2.
        const int first = std::max(0, diagonal - 7);
        const int last = std::min(diagonal, 7);
        for (int step = 0; step <= last - first; ++step) {
            // Diagonal 1 starts at row 0 and gives indexes 1 and 8; diagonal 2 starts at row 2 and
            // gives 16, 9 and 2. The sequence thus begins 0, 1, 8, 16, 9, 2.
            const int row = (diagonal % 2 == 0) ? last - step : first + step;
            order[k++] = static_cast<uint8_t>(row * 8 + (diagonal - row));
        }
    }
    return order;
}

// The length field counts its own two bytes but not the marker, so 260 bytes of content are
// announced as 262. The content must stay within 65533 bytes to fit 16 bits.
void PutMarkerAndLength(std::vector<uint8_t>& out, uint8_t marker, size_t contentSize) {
    std::array<uint8_t, 4> header = {0xFF, marker, 0, 0};
    PutBe16(header, 2, static_cast<uint16_t>(contentSize + 2));
    out.insert(out.end(), header.begin(), header.end());
}

std::array<uint8_t, kJpegPicturePrefixSize> BuildPrefix() {
    constexpr uint8_t kStartOfImage = 0xD8;
    constexpr uint8_t kDefineQuantisation = 0xDB;
    constexpr uint8_t kDefineHuffman = 0xC4;

    std::vector<uint8_t> out = {0xFF, kStartOfImage};

    const std::array<uint8_t, 64> zigZag = ZigZagOrder();
    const std::array<const std::array<uint8_t, 64>*, 2> bases = {&kLuminanceQuantisation,
                                                                 &kChrominanceQuantisation};
    // Each of the four tables takes one id byte and 64 entries, 260 bytes together.
    PutMarkerAndLength(out, kDefineQuantisation, 4 * 65);
    for (uint8_t id = 0; id < 4; ++id) {
        // Even ids take the luminance base and odd ids the chrominance base.
        const std::array<uint8_t, 64>& base = *bases[id % 2];
        // Ids 0 and 1 keep the base values; 2 and 3 are three times as coarse.
        const int factor = id < 2 ? 1 : 3;
        out.push_back(id);  // 8-bit entries
        for (uint8_t natural : zigZag) {
            // Entries are stored in zig-zag order and must fit one byte: 16 becomes 48 at factor
            // 3, while 121 would become 363 and is cut to 255.
            out.push_back(static_cast<uint8_t>(std::min(255, base[natural] * factor)));
        }
    }

    // The length stands ahead of the tables, so their size is summed first: twice 1 + 16 + 12 and
    // twice 1 + 16 + 162 make 416 bytes.
    size_t huffmanSize = 0;
    for (const HuffmanTable& table : TypicalHuffmanTables()) {
        huffmanSize += 1 + table.counts.size() + table.symbols.size();
    }
    PutMarkerAndLength(out, kDefineHuffman, huffmanSize);
    for (const HuffmanTable& table : TypicalHuffmanTables()) {
        out.push_back(table.classAndId);
        out.insert(out.end(), table.counts.begin(), table.counts.end());
        out.insert(out.end(), table.symbols.begin(), table.symbols.end());
    }

    // The vector holds 2 + 264 + 420 = 686 bytes by now; positions of the array beyond the copied
    // bytes would stay zero.
    std::array<uint8_t, kJpegPicturePrefixSize> prefix{};
    // The tables are fixed, so a size other than the prefix's is a fault in them; the copy is
    // bounded either way.
    std::copy_n(out.begin(), std::min(out.size(), prefix.size()), prefix.begin());
    return prefix;
}

}  // namespace

const std::array<uint8_t, kJpegPicturePrefixSize>& JpegPicturePrefix() {
    // Built on the first call; the initialisation of a local static is thread-safe, and the
    // returned reference stays valid until the program ends.
    static const std::array<uint8_t, kJpegPicturePrefixSize> prefix = BuildPrefix();
    return prefix;
}

}  // namespace zelvo
