/*
 * Adds up a range of a byte buffer into a 16-bit sum that wraps. The three sums differ only in how
 * they pair the bytes: for 01 02 03 the little-endian sum is 0x0201 + 0x0003 = 0x0204, the
 * big-endian one 0x0102 + 0x0300 = 0x0402.
 */
#include "firmware/checksums.h"

#include <algorithm>

namespace zelvo {
namespace {

uint8_t ByteAt(std::span<const uint8_t> bytes, size_t position) {
    return position < bytes.size() ? bytes[position] : 0;
}

}  // namespace

uint16_t WordSum16(std::span<const uint8_t> bytes, size_t start, size_t end) {
    // Keeps the loop inside the buffer; the second byte of the last word can still lie one past
    // it.
    end = std::min(end, bytes.size());
    uint16_t sum = 0;
    for (size_t p = start; p < end; p += 2) {
        sum = static_cast<uint16_t>(sum + (ByteAt(bytes, p) | (ByteAt(bytes, p + 1) << 8)));
    }
    return sum;
}

uint16_t SwappedWordSum16(std::span<const uint8_t> bytes, size_t start, size_t end) {
    end = std::min(end, bytes.size());
    uint16_t sum = 0;
    for (size_t p = start; p < end; p += 2) {
        sum = static_cast<uint16_t>(sum + ((ByteAt(bytes, p) << 8) | ByteAt(bytes, p + 1)));
    }
    return sum;
}

uint16_t ByteSum16(std::span<const uint8_t> bytes, size_t start, size_t end) {
    end = std::min(end, bytes.size());
    uint16_t sum = 0;
    for (size_t p = start; p < end; ++p) {
        sum = static_cast<uint16_t>(sum + bytes[p]);
    }
    return sum;
}

}  // namespace zelvo
