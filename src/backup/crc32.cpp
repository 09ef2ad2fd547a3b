/*
 * Computes the checksum a byte at a time from a table built at compile time, so a call does one
 * lookup per byte.
 */
#include "backup/crc32.h"

#include <array>

namespace zelvo {
namespace {

// The IEEE 802.3 polynomial, bit-reversed for the reflected form.
constexpr uint32_t kPolynomial = 0xEDB88320u;

constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < table.size(); ++n) {
        uint32_t value = n;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1u) != 0 ? (value >> 1) ^ kPolynomial : value >> 1;
        }
        table[n] = value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t byte : bytes) {
        // One entry stands for eight single-bit steps on the state's low byte combined with the
        // input.
        crc = kTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    }
    // Empty input gives 0.
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace zelvo
