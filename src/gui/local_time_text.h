#pragma once

#include <chrono>
#include <string>

namespace zelvo {

// A point in time in the system's time zone, written in the user's short date and time formats
// (the system's locale settings, not the program's: numbers elsewhere keep the C locale): what
// the window shows of backup and operation times.
std::string LocalTimeText(std::chrono::system_clock::time_point time);

}  // namespace zelvo
