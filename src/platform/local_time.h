#pragma once

#include <ctime>

namespace zelvo {

// The local calendar time of `time`; false when the system cannot tell it.
bool ToLocalTime(std::time_t time, std::tm* local);

}  // namespace zelvo
