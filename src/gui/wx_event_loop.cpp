/*
 * Runs timers and posted commands on the wxWidgets event loop, with the InputGate deciding when
 * either may start. Ticks that meet a closed gate are lost, whereas posted ids wait in posted_ and
 * are delivered in order, one per pass through the application's pending calls.
 */
#include "gui/wx_event_loop.h"

#include <wx/app.h>

#include "gui/input_gate.h"

namespace zelvo {

class WxEventLoop::Timer : public wxTimer {
  public:
    Timer(WxEventLoop& loop, uint32_t id) : loop_(loop), id_(id) {}
    void Notify() override { loop_.Tick(id_); }

  private:
    WxEventLoop& loop_;
    uint32_t id_;
};

WxEventLoop::WxEventLoop(InputGate& gate, CommandHandler command, TimerHandler tick)
    : gate_(gate), command_(std::move(command)), tick_(std::move(tick)) {}

// Deliveries already queued with the application or the gate may run after this object is gone;
// they test alive_ before touching it and then do nothing.
WxEventLoop::~WxEventLoop() {
    *alive_ = false;
    for (auto& [id, timer] : timers_) {
        timer->Stop();
    }
}

void WxEventLoop::StartTimer(uint32_t timerId, uint32_t periodMs) {
    auto& timer = timers_[timerId];
    if (!timer) {
        timer = std::make_unique<Timer>(*this, timerId);
    }
    // Starting a timer that is already running restarts it with the new period.
    timer->Start(static_cast<int>(EffectivePeriod(periodMs)), wxTIMER_CONTINUOUS);
}

void WxEventLoop::StopTimer(uint32_t timerId) {
    const auto it = timers_.find(timerId);
    if (it != timers_.end()) {
        // The entry stays in the map, so a tick handler can stop its own timer without destroying
        // the object whose Notify is still running.
        it->second->Stop();
    }
}

bool WxEventLoop::IsTimerRunning(uint32_t timerId) const {
    const auto it = timers_.find(timerId);
    return it != timers_.end() && it->second->IsRunning();
}

uint32_t WxEventLoop::TimerInterval(uint32_t timerId) const {
    // A running timer has an entry, so at() cannot throw here.
    return IsTimerRunning(timerId) ? static_cast<uint32_t>(timers_.at(timerId)->GetInterval()) : 0;
}

void WxEventLoop::Tick(uint32_t timerId) {
    // A tick during a command is not kept for later: the next one comes soon enough, and a
    // poll must never run inside another device operation.
    if (!IsTimerRunning(timerId) || !tick_) {
        return;
    }
    gate_.RunUnlessClosed([&] { tick_(timerId); });
}

void WxEventLoop::PostCommand(uint32_t commandId) {
    posted_.push_back(commandId);
    ScheduleDelivery();
}

void WxEventLoop::ScheduleDelivery() {
    // One pending delivery is enough, since DeliverPosted schedules the next while ids remain.
    // Without an application object the ids stay queued until a later call.
    if (deliveryScheduled_ || wxTheApp == nullptr) {
        return;
    }
    deliveryScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    wxTheApp->CallAfter([this, alive] {
        if (auto token = alive.lock(); token && *token) {
            // Cleared before delivering, so that a command which posts another can schedule it.
            deliveryScheduled_ = false;
            DeliverPosted();
        }
    });
}

void WxEventLoop::DeliverPosted() {
    if (gate_.Closed()) {
        // Runs after the current command; the gate calls back when it opens.
        std::weak_ptr<bool> alive = alive_;
        gate_.WhenFree([this, alive] {
            if (auto token = alive.lock(); token && *token) {
                ScheduleDelivery();
            }
        });
        return;
    }
    if (posted_.empty()) {
        return;
    }
    const uint32_t id = posted_.front();
    // Removed before the command runs: a modal loop inside it may deliver again and must not find
    // the same id.
    posted_.pop_front();
    if (command_) {
        gate_.Run([&] { command_(static_cast<uint16_t>(id), kClickedNotification); });
    }
    if (!posted_.empty()) {
        ScheduleDelivery();
    }
}

void WxEventLoop::PumpPaintOnly() {
    gate_.PumpPaintOnly();
}

}  // namespace zelvo
