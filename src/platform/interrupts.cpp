/*
 * Take subtracts the last total seen; unsigned arithmetic keeps the difference right across a
 * wrap.
 */
#include "platform/interrupts.h"

namespace zelvo {

uint32_t SignalInterrupts::Take() {
    const uint32_t now = RequestsSoFar();
    const uint32_t count = now - taken_;
    taken_ = now;
    return count;
}

}  // namespace zelvo
