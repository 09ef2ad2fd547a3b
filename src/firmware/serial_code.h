#pragma once

#include <array>
#include <cstdint>

namespace zelvo {

// The four characters that belong to a serial number, each between 'A' and '_'. Written with the
// number into an InfoBlock; the same number always gives the same characters.
std::array<char, 4> SerialCode(uint16_t serialNumber);

}  // namespace zelvo
