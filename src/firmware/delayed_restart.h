#pragma once

#include <cstdint>

namespace zelvo {

// The countdown to a board restart that the main window's poll drives: family U boards want a
// second restart some time after an application upload. 0 when idle.
struct DelayedRestart {
    static constexpr uint16_t kTicksAfterUpload = 100;

    uint16_t DelayedRestartCount = 0;

    // One poll tick: counts down while the countdown runs and answers true on the tick that
    // reaches 0, when the caller restarts the board.
    bool Tick() {
        if (DelayedRestartCount == 0) {
            return false;
        }
        --DelayedRestartCount;
        return DelayedRestartCount == 0;
    }
};

}  // namespace zelvo
