/*
 * Checks the CRC-32 function against known results for empty, text and repeated-byte input.
 */
#include "backup/crc32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvo {
namespace {

TEST(Crc32, IsTheIeeeChecksum) {
    // The single zero byte is built with a count, because a plain literal would end at it.
    const struct {
        std::string bytes;
        uint32_t crc;
    } cases[] = {
        {"", 0x00000000},
        {"123456789", 0xCBF43926},
        {std::string(1, '\0'), 0xD202EF8D},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
        {std::string(32, '\xFF'), 0xFF6CAB0B},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(Crc32(bytes), c.crc) << c.bytes;
    }
}

}  // namespace
}  // namespace zelvo
