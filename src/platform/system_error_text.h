#pragma once

#include <cstdint>
#include <string>

namespace zelvo {

// The system's own words for a Windows error code, without the trailing line break and full stop;
// "Windows error N" for a code the system has no words for.
std::string SystemErrorText(uint32_t code);

}  // namespace zelvo
