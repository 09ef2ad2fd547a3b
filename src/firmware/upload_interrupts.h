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

// A settings write, Total Clear, restore or Clear Binding cut short between its erase and its
// write leaves the board without its settings (or binding).
inline constexpr const char* kSettingsGoesOnText =
    "Interrupting now would leave the board's settings erased or partly written, so the "
    "operation goes on. Interrupt again within 5 seconds to stop it anyway.";
inline constexpr const char* kSettingsStopsText =
    "Second interrupt: the operation stops after its current step, and the board leaves its "
    "update mode.";
inline constexpr const char* kSettingsTooLateText =
    "The operation had already written its last step; it goes on to its end.";
inline constexpr const char* kSettingsStoppedText =
    "Stopped at your request: the board's settings area may be erased or partly written. "
    "\"zelvo-cli recover\" writes back the settings saved before it.";

// What the user reads at each turn of an interrupted operation.
struct InterruptTexts {
    const char* goesOn;
    const char* stops;
    const char* tooLate;
    const char* stopped;
};
inline constexpr InterruptTexts kUploadInterruptTexts{kUploadGoesOnText, kUploadStopsText,
                                                      kUploadTooLateText, kUploadStoppedText};
inline constexpr InterruptTexts kSettingsInterruptTexts{kSettingsGoesOnText, kSettingsStopsText,
                                                        kSettingsTooLateText, kSettingsStoppedText};

// An upload guard over an interrupt source: requests are caught from the operation's first erase
// until the board has left programming and judged by the policy before each step, at the time
// `clock` gives.
class UploadInterrupts : public UploadGuard {
  public:
    UploadInterrupts(InterruptSource& source, Clock& clock,
                     std::function<void(const std::string&)> say,
                     const InterruptTexts& texts = kUploadInterruptTexts)
        : source_(source), clock_(clock), say_(std::move(say)), texts_(texts) {}
    const InterruptTexts& Texts() const { return texts_; }

    void Enter() override { source_.Catch(); }
    bool StopBeforeChunk() override;
    void Leave() override;
    // True once the user has stopped an upload; every later chunk loop stops at once.
    bool Stopped() const { return policy_.Stopped(); }
    // True once a request has been held off: the program ends after the operation, as the user
    // asked.
    bool Requested() const { return requested_; }

  private:
    InterruptSource& source_;
    Clock& clock_;
    std::function<void(const std::string&)> say_;
    InterruptTexts texts_;
    UploadInterruptPolicy policy_;
    bool requested_ = false;
};

}  // namespace zelvo
