#include "firmware/upload_interrupts.h"

namespace zelvo {

UploadInterruptPolicy::Verdict UploadInterruptPolicy::OnRequest(uint32_t nowMs) {
    if (stopped_) {
        return Verdict::Stop;
    }
    if (firstAtMs_ && nowMs - *firstAtMs_ < kConfirmMs) {
        stopped_ = true;
        return Verdict::Stop;
    }
    firstAtMs_ = nowMs;
    return Verdict::GoOn;
}

bool UploadInterrupts::StopBeforeChunk() {
    for (uint32_t requests = source_.Take(); requests > 0 && !policy_.Stopped(); --requests) {
        say_(policy_.OnRequest(clock_.NowMs()) == UploadInterruptPolicy::Verdict::Stop
                 ? kUploadStopsText
                 : kUploadGoesOnText);
    }
    return policy_.Stopped();
}

void UploadInterrupts::Leave() {
    if (source_.Take() > 0 && !policy_.Stopped()) {
        say_(kUploadTooLateText);
    }
    source_.Release();
}

}  // namespace zelvo
