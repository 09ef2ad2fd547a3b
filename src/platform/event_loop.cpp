/*
 * Keeps timers and posted commands purely as data: starting a timer stores its period, and nothing
 * here ever fires one.
 */
#include "platform/event_loop.h"

#include <utility>

namespace zelvo {

void RecordingEventLoop::StartTimer(uint32_t timerId, uint32_t periodMs) {
    timers_[timerId] = periodMs;
}

void RecordingEventLoop::StopTimer(uint32_t timerId) {
    timers_.erase(timerId);
}

uint32_t RecordingEventLoop::TimerPeriod(uint32_t timerId) const {
    const auto it = timers_.find(timerId);
    // The map holds the period as requested and the minimum is applied on reading: 5 gives 16
    // here, 5 from RequestedPeriod.
    return it == timers_.end() ? 0 : EffectivePeriod(it->second);
}

uint32_t RecordingEventLoop::RequestedPeriod(uint32_t timerId) const {
    const auto it = timers_.find(timerId);
    return it == timers_.end() ? 0 : it->second;
}

std::vector<uint32_t> RecordingEventLoop::TakePostedCommands() {
    // Leaves the queue empty, so each command is handed out once.
    return std::exchange(posted_, {});
}

}  // namespace zelvo
