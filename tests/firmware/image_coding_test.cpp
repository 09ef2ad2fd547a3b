/*
 * Checks that image coding replaces each 16-bit little-endian word with the running sum of the
 * words so far, and that decoding undoes it.
 */
#include "firmware/image_coding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace zelvo {
namespace {

// The words are 0x6261 and 0x6463; the first stays as it is and the second becomes their sum
// 0xC6C4, stored low byte first as C4 C6.
TEST(ImageCoding, AbcdCodesToRunningSumAndBack) {
    const std::vector<uint8_t> plain = {'a', 'b', 'c', 'd'};
    const std::vector<uint8_t> coded = EncodeFirmwareWords(plain);
    EXPECT_EQ(coded, (std::vector<uint8_t>{0x61, 0x62, 0xC4, 0xC6}));
    EXPECT_EQ(DecodeFirmwareImage(coded), plain);
}

// 0xFFFF + 0x0002 leaves 0x0001 and adding 0x0010 gives 0x0011, so carries are lost and decoding
// has to subtract modulo 0x10000.
TEST(ImageCoding, SumsWrapAtSixteenBits) {
    const std::vector<uint8_t> plain = {0xFF, 0xFF, 0x02, 0x00, 0x10, 0x00};
    const std::vector<uint8_t> coded = EncodeFirmwareWords(plain);
    EXPECT_EQ(coded, (std::vector<uint8_t>{0xFF, 0xFF, 0x01, 0x00, 0x11, 0x00}));
    EXPECT_EQ(DecodeFirmwareImage(coded), plain);
}

TEST(ImageCoding, DecodeThenEncodeGivesEveryEvenBufferBack) {
    std::mt19937 random(7);
    for (size_t length : {0u, 2u, 4u, 10u, 1000u, 65536u}) {
        std::vector<uint8_t> buffer(length);
        for (auto& byte : buffer) {
            byte = static_cast<uint8_t>(random());
        }
        EXPECT_EQ(EncodeFirmwareWords(DecodeFirmwareImage(buffer)), buffer) << length;
        EXPECT_EQ(DecodeFirmwareImage(EncodeFirmwareWords(buffer)), buffer) << length;
    }
}

// A lone last byte forms no word: encoding shortens 5 bytes to 4, while decoding keeps the length
// and writes 0 there.
TEST(ImageCoding, OddLengthsDropOrZeroTheLastByte) {
    EXPECT_EQ(EncodeFirmwareWords(std::vector<uint8_t>{1, 0, 2, 0, 9}),
              (std::vector<uint8_t>{1, 0, 3, 0}));
    EXPECT_EQ(DecodeFirmwareImage(std::vector<uint8_t>{1, 0, 3, 0, 9}),
              (std::vector<uint8_t>{1, 0, 2, 0, 0}));
    EXPECT_EQ(DecodeFirmwareImage(std::vector<uint8_t>{7}), (std::vector<uint8_t>{0}));
}

}  // namespace
}  // namespace zelvo
