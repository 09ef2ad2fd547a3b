/*
 * Judges interrupt requests between upload chunks and tells the user what each one led to.
 */
#include "firmware/upload_interrupts.h"

namespace zelvo {

UploadInterruptPolicy::Verdict UploadInterruptPolicy::OnRequest(uint32_t nowMs) {
    if (stopped_) {
        return Verdict::Stop;
    }
    // The unsigned difference stays right when the millisecond counter wraps. After a first
    // request at 1000, one at 5999 stops the upload, while one at 6000 only warns and opens a new
    // window.
    if (firstAtMs_ && nowMs - *firstAtMs_ < kConfirmMs) {
        stopped_ = true;
        return Verdict::Stop;
    }
    firstAtMs_ = nowMs;
    return Verdict::GoOn;
}

bool UploadInterrupts::StopBeforeChunk() {
    uint32_t requests = source_.Take();
    requested_ = requested_ || requests > 0;
    for (; requests > 0 && !policy_.Stopped(); --requests) {
        say_(policy_.OnRequest(clock_.NowMs()) == UploadInterruptPolicy::Verdict::Stop
                 ? texts_.stops
                 : texts_.goesOn);
    }
    return policy_.Stopped();
}

void UploadInterrupts::Leave() {
    const bool late = source_.Take() > 0;
    requested_ = requested_ || late;
    if (late && !policy_.Stopped()) {
        say_(texts_.tooLate);
    }
    source_.Release();
}

}  // namespace zelvo
