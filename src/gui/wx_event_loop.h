#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include <wx/timer.h>

#include "gui/form_panel.h"
#include "platform/event_loop.h"

namespace zelvo {

class InputGate;

// The event loop port on the toolkit's loop. Timer ticks and posted commands run through the
// gate like every other command: a tick that falls due while a command runs is dropped, a
// posted command waits until the running one has returned.
class WxEventLoop : public EventLoop {
  public:
    using TimerHandler = std::function<void(uint32_t timerId)>;

    WxEventLoop(InputGate& gate, CommandHandler command, TimerHandler tick);
    ~WxEventLoop() override;

    void StartTimer(uint32_t timerId, uint32_t periodMs) override;
    void StopTimer(uint32_t timerId) override;
    void PostCommand(uint32_t commandId) override;
    void PumpPaintOnly() override;

    bool IsTimerRunning(uint32_t timerId) const;
    // The period the toolkit's timer runs at, 0 when it is stopped.
    uint32_t TimerInterval(uint32_t timerId) const;
    // One tick of the timer as the toolkit delivers it.
    void Tick(uint32_t timerId);
    size_t PendingCommands() const { return posted_.size(); }

  private:
    class Timer;

    void ScheduleDelivery();
    void DeliverPosted();

    InputGate& gate_;
    CommandHandler command_;
    TimerHandler tick_;
    std::map<uint32_t, std::unique_ptr<Timer>> timers_;
    std::deque<uint32_t> posted_;
    bool deliveryScheduled_ = false;
    // Cleared when the loop goes away, so a delivery already queued with the toolkit does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zelvo
