#pragma once

#include <cstdint>
#include <string>

namespace zelvo {

// The system's own words for a Windows error code, without the trailing line break.
std::string SystemErrorText(uint32_t code);

}  // namespace zelvo
