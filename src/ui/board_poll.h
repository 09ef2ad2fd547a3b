#pragma once

#include <cstdint>

#include "devicelink/device_link.h"
#include "firmware/delayed_restart.h"
#include "firmware/upgrade_context.h"
#include "form/form.h"
#include "platform/event_loop.h"
#include "ui/message_log.h"

namespace zelvo {

// The main window's timer that polls the board, and the commands around it.
inline constexpr uint32_t kPollTimerId = 504;
inline constexpr uint16_t kPollCommandId = 23035;
// Starts the poll again at the fast rate (sent at start-up, by the settings controls when a
// control mode wants the board's messages, and after a firmware update).
inline constexpr uint16_t kRestartPollCommandId = 102;

inline constexpr uint32_t kFastPollPeriodMs = 1;
inline constexpr uint32_t kSlowPollPeriodMs = 1600;
// Failed polls in a row at the fast rate before the poll slows down.
inline constexpr uint16_t kFailedPollsBeforeSlowing = 100;

struct PollState {
    // Failed polls in a row, up to 101; it keeps its value while the timer is stopped.
    uint16_t failedPolls = 0;
    // Poll ticks until a delayed board restart; the firmware upload sets it.
    DelayedRestart delayedRestart;
};

// Reads the board's pending message text into the message log and shows on the status line
// whether the board answers; slows down while the board is away.
class BoardPoll {
  public:
    BoardPoll(DeviceLink& link, EventLoop& events, MessageLog& log, Form& mainWindow);

    PollState& State() { return state_; }
    const PollState& State() const { return state_; }

    // Command 102: the timer stopped and started again at the fast rate.
    void Restart();
    // Command 23035: one poll.
    void PollCommand();
    // One tick of the timer: two polls, then one step of the delayed restart. True when the
    // countdown reached 0 on this tick and the board is to be restarted now.
    bool Tick();
    // While set, a board that answers is shown as one whose firmware update did not finish
    // instead of "OK".
    void SetUpdateUnfinished(bool unfinished) { updateUnfinished_ = unfinished; }

  private:
    DeviceLink& link_;
    EventLoop& events_;
    MessageLog& log_;
    Form& mainWindow_;
    PollState state_;
    bool updateUnfinished_ = false;
};

// Hands a firmware update the poll of the window whose event loop the update runs on: the update
// stops the poll timer, and posts the restart command when it is done.
void LendPollTo(UpgradeContext& context);

}  // namespace zelvo
