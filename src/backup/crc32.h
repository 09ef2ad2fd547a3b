#pragma once

#include <cstdint>
#include <span>

namespace zelvo {

// CRC-32 as Ethernet, zip and PNG compute it (IEEE 802.3 polynomial, reflected, initial value and
// final XOR 0xFFFFFFFF): "123456789" gives 0xCBF43926. A backup's info file keeps the one of its
// area bytes, so a backup changed on the disk is found before it is written to a board.
uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace zelvo
