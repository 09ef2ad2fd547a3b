#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace zelvo {

// The window's message loop as the program logic sees it: timers by id, commands posted to the
// main window, and the paint-only pump that long device operations call between steps.
class EventLoop {
  public:
    // The shortest period a timer runs at; shorter requests run at this rate.
    static constexpr uint32_t kMinTimerPeriodMs = 16;

    virtual ~EventLoop() = default;
    // Starts the timer, or restarts it with the new period when it runs already.
    virtual void StartTimer(uint32_t timerId, uint32_t periodMs) = 0;
    virtual void StopTimer(uint32_t timerId) = 0;
    // Queues a command (control or menu id) to the main window; it runs after the current one.
    virtual void PostCommand(uint32_t commandId) = 0;
    // Repaints what needs it and throws away user input and timer ticks that arrived meanwhile.
    virtual void PumpPaintOnly() = 0;

    static uint32_t EffectivePeriod(uint32_t periodMs) {
        return periodMs < kMinTimerPeriodMs ? kMinTimerPeriodMs : periodMs;
    }
};

// An event loop without a window: it records what the logic asked for, so tests can check it and
// run posted commands themselves.
class RecordingEventLoop : public EventLoop {
  public:
    void StartTimer(uint32_t timerId, uint32_t periodMs) override;
    void StopTimer(uint32_t timerId) override;
    void PostCommand(uint32_t commandId) override { posted_.push_back(commandId); }
    void PumpPaintOnly() override { ++pumpCount_; }

    bool IsTimerRunning(uint32_t timerId) const { return timers_.count(timerId) != 0; }
    // The period the timer runs at (after the minimum), 0 when it is stopped.
    uint32_t TimerPeriod(uint32_t timerId) const;
    // The period that was asked for, 0 when it is stopped.
    uint32_t RequestedPeriod(uint32_t timerId) const;
    std::vector<uint32_t> TakePostedCommands();
    const std::vector<uint32_t>& PostedCommands() const { return posted_; }
    uint32_t PumpCount() const { return pumpCount_; }

  private:
    std::map<uint32_t, uint32_t> timers_;
    std::vector<uint32_t> posted_;
    uint32_t pumpCount_ = 0;
};

}  // namespace zelvo
