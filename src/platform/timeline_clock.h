#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace zelvo {

// Real time whose waits keep to a timeline rather than adding up the system's late wake-ups. A
// sleep of 1 ms ends tens of microseconds late on an idle machine and milliseconds late on a busy
// one; over the thousands of short waits of a simulated board's transfers that lateness would be
// most of what a timing measured. So a wait is shortened by how late the previous one woke, and
// the waits as a whole take the time asked for. Time spent working between waits is not taken
// off: it is not lateness of a wait.
class TimelineClock : public Clock {
  public:
    void SleepMs(uint32_t ms) override;
    uint32_t NowMs() override;

  private:
    // How far behind its due time the last wait woke, not yet made up.
    int64_t lagNs_ = 0;
};

}  // namespace zelvo
