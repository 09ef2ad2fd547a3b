#include "firmware/serial_code.h"

#include <cstddef>

namespace zelvo {

// The number is spread over 32 bits by a multiplicative hash (0x9E3779B1, the 32-bit golden
// ratio) and two xor-shift rounds around a second odd multiplier, so neighbouring numbers get
// unrelated codes. Character i takes bits 5i..5i+4 of the result reduced modulo 31, which keeps
// it inside the 31 characters 'A' (0x41) to '_' (0x5F). Codes already written into boards must
// stay valid, so this function must never change.
std::array<char, 4> SerialCode(uint16_t serialNumber) {
    uint32_t mixed = static_cast<uint32_t>(serialNumber) * 0x9E3779B1u;
    mixed ^= mixed >> 15;
    mixed *= 0x85EBCA6Bu;
    mixed ^= mixed >> 13;
    std::array<char, 4> code{};
    for (size_t i = 0; i < code.size(); ++i) {
        code[i] = static_cast<char>('A' + ((mixed >> (5 * i)) & 0x1F) % 31);
    }
    return code;
}

}  // namespace zelvo
