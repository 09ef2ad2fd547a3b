/*
 * Converts images between plain 16-bit words and their running sums: decoding subtracts
 * neighbouring words, encoding adds them up.
 */
#include "firmware/image_coding.h"

#include "platform/byte_order.h"

namespace zelvo {
namespace {

uint16_t WordAt(std::span<const uint8_t> bytes, size_t word) {
    return GetLe16(bytes, 2 * word);
}

void PutWord(std::vector<uint8_t>& bytes, size_t word, uint16_t value) {
    PutLe16(bytes, 2 * word, value);
}

}  // namespace

std::vector<uint8_t> DecodeFirmwareImage(std::span<const uint8_t> coded) {
    std::vector<uint8_t> plain(coded.size(), 0);
    const size_t words = coded.size() / 2;
    // Without this return, words - 1 below would wrap to a huge index.
    if (words == 0) {
        return plain;
    }
    PutWord(plain, 0, WordAt(coded, 0));
    for (size_t k = words - 1; k >= 1; --k) {
        // The cast keeps the difference modulo 65536, which undoes a sum that wrapped: coded
        // 0xFFFF, 0x0001 gives the plain word 0x0002.
        PutWord(plain, k, static_cast<uint16_t>(WordAt(coded, k) - WordAt(coded, k - 1)));
    }
    return plain;
}

std::vector<uint8_t> EncodeFirmwareWords(std::span<const uint8_t> plain) {
    const size_t words = plain.size() / 2;
    std::vector<uint8_t> coded(words * 2, 0);
    uint16_t sum = 0;
    for (size_t k = 0; k < words; ++k) {
        sum = static_cast<uint16_t>(sum + WordAt(plain, k));
        PutWord(coded, k, sum);
    }
    return coded;
}

}  // namespace zelvo
