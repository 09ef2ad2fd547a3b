#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace zelvo {

// Writes a point in time as its reader expects it; the window's writes local time in the user's
// format. The portable code takes one where it shows a time, and falls back to UTC without it.
using TimeFormatter = std::function<std::string(std::chrono::system_clock::time_point)>;

}  // namespace zelvo
