#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelvo {

// 16-bit wrapping sums over the positions start, start + step, ... below `end`. The buffers they
// run over are zero-filled program buffers, so a byte at or past the end of `bytes` counts as 0.

// Little-endian words.
uint16_t WordSum16(std::span<const uint8_t> bytes, size_t start, size_t end);
// Big-endian words: the byte at the position is the high byte.
uint16_t SwappedWordSum16(std::span<const uint8_t> bytes, size_t start, size_t end);
// Single bytes.
uint16_t ByteSum16(std::span<const uint8_t> bytes, size_t start, size_t end);

}  // namespace zelvo
