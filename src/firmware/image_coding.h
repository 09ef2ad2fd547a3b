#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zelvo {

// The embedded firmware images are stored as running sums of 16-bit little-endian words:
// coded word k = plain word 0 + ... + plain word k (mod 65536).

// The plain image of a coded one, same length; an odd final byte stays 0.
std::vector<uint8_t> DecodeFirmwareImage(std::span<const uint8_t> coded);

// The coded form of a plain image; an odd final byte is dropped.
std::vector<uint8_t> EncodeFirmwareWords(std::span<const uint8_t> plain);

}  // namespace zelvo
