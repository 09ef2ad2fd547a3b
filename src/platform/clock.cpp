/*
 * Real waits and readings from the standard library's thread sleep and steady clock.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace zelvo {

void RealClock::SleepMs(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint32_t RealClock::NowMs() {
    // Steady, so setting the system time does not disturb differences between readings.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace zelvo
