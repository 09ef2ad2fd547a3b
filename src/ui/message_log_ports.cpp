#include "ui/message_log_ports.h"

#include <ctime>

namespace zelvo {

LocalTimeOfDay CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return {};
    }
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace zelvo
