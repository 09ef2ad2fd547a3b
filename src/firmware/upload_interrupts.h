#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "firmware/upload_guard.h"
#include "platform/clock.h"
#include "platform/interrupts.h"

namespace zelvo {

// What an interrupt request during an upload comes to. A board whose upload stops half-way has
// no application that its loader will start, so a single request only warns; a second one within
// kConfirmMs of the first stops the upload. A request later than that is a first one again.
class UploadInterruptPolicy {
  public:
    static constexpr uint32_t kConfirmMs = 5000;
    enum class Verdict { GoOn, Stop };

    Verdict OnRequest(uint32_t nowMs);
    bool Stopped() const { return stopped_; }

  private:
    std::optional<uint32_t> firstAtMs_;
    bool stopped_ = false;
};

// What the user reads.
inline constexpr const char* kUploadGoesOnText =
    "Interrupting the firmware upload now would leave the board without a working application, "
    "so the upload goes on. Interrupt again within 5 seconds to stop it anyway.";
inline constexpr const char* kUploadStopsText =
    "Second interrupt: the firmware upload stops after the chunk it has just written.";
inline constexpr const char* kUploadTooLateText =
    "The firmware upload had already written its last chunk; it goes on to its end.";
inline constexpr const char* kUploadStoppedText =
    "Firmware upload stopped at your request: the board holds only part of the new firmware and "
    "stays in its loader until a complete update brings it back.";

// An upload guard over an interrupt source: requests are caught from the start of the chunk loop
// until the board has left programming and judged by the policy before each chunk, at the time
// `clock` gives.
class UploadInterrupts : public UploadGuard {
  public:
    UploadInterrupts(InterruptSource& source, Clock& clock,
                     std::function<void(const std::string&)> say)
        : source_(source), clock_(clock), say_(std::move(say)) {}

    void Enter() override { source_.Catch(); }
    bool StopBeforeChunk() override;
    void Leave() override;
    // True once the user has stopped an upload; every later chunk loop stops at once.
    bool Stopped() const { return policy_.Stopped(); }

  private:
    InterruptSource& source_;
    Clock& clock_;
    std::function<void(const std::string&)> say_;
    UploadInterruptPolicy policy_;
};

}  // namespace zelvo
