/*
 * The two system calls take their arguments in opposite order and report success differently.
 */
#include "platform/local_time.h"

namespace zelvo {

bool ToLocalTime(std::time_t time, std::tm* local) {
#ifdef _WIN32
    return ::localtime_s(local, &time) == 0;
#else
    return ::localtime_r(&time, local) != nullptr;
#endif
}

}  // namespace zelvo
