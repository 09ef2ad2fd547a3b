/*
 * Sleeps towards due times moved earlier by the lag that the previous wait left in lagNs_.
 */
#include "platform/timeline_clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zelvo {

void TimelineClock::SleepMs(uint32_t ms) {
    using std::chrono::nanoseconds;
    using std::chrono::steady_clock;
    const steady_clock::time_point start = steady_clock::now();
    const steady_clock::time_point due =
        start + std::chrono::milliseconds(ms) - nanoseconds(lagNs_);
    if (due > start) {
        std::this_thread::sleep_until(due);
    }
    // Lag carries over: with 3 ms owed, SleepMs(1) is due 2 ms ago, skips sleeping and leaves
    // about 2 ms.
    lagNs_ = std::max<int64_t>(
        0, std::chrono::duration_cast<nanoseconds>(steady_clock::now() - due).count());
}

uint32_t TimelineClock::NowMs() {
    return RealClock().NowMs();
}

}  // namespace zelvo
