/*
 * Assembles integers from single bytes and splits them again with shifts, so the result depends
 * neither on the host's byte order nor on alignment. Each Put function lays bytes out as the Get
 * function of the same suffix reads them.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelvo {

// Explicit byte order for every layout on the wire, in board memory and in files. Callers check
// bounds before reading; these helpers only assemble and split the bytes.

inline uint16_t GetLe16(std::span<const uint8_t> bytes, size_t offset) {
    // The bytes become int before the shift, so the high one is not lost: 34 12 gives 0x1234.
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline uint32_t GetLe32(std::span<const uint8_t> bytes, size_t offset) {
    // Widened to unsigned before shifting: as an int, a top byte of 0x80 or more would reach the
    // sign bit.
    return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<uint32_t>(bytes[offset + 2]) << 16) |
           (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

inline uint16_t GetBe16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

inline uint32_t GetBe32(std::span<const uint8_t> bytes, size_t offset) {
    return (static_cast<uint32_t>(bytes[offset]) << 24) |
           (static_cast<uint32_t>(bytes[offset + 1]) << 16) |
           (static_cast<uint32_t>(bytes[offset + 2]) << 8) |
           static_cast<uint32_t>(bytes[offset + 3]);
}

inline void PutLe16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

inline void PutLe32(std::span<uint8_t> bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

inline void PutBe16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(value & 0xFF);
}

inline void PutBe32(std::span<uint8_t> bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        // The shifts run 24, 16, 8, 0, so the highest byte lands first: 0x12345678 is stored as 12
        // 34 56 78.
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * (3 - i)));
    }
}

}  // namespace zelvo
