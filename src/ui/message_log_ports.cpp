/*
 * Reads the system clock as local hour, minute and second, giving 00:00:00 when the conversion
 * fails.
 */
#include "ui/message_log_ports.h"

#include <ctime>

#include "platform/local_time.h"

namespace zelvo {

LocalTimeOfDay CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!ToLocalTime(now, &local)) {
        return {};
    }
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace zelvo
