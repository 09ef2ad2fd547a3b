#include "ui/board_poll.h"

#include <array>

#include "form/status_line.h"
#include "form/templates.h"
#include "transfer/settings_area.h"

namespace zelvo {
namespace {

constexpr size_t kMessageBufferBytes = 255;
// How long a board the program restarted may stay off the bus before the poll calls it an
// error: the boards are back within about a second.
constexpr uint32_t kRestartComebackMs = 5000;

}  // namespace

BoardPoll::BoardPoll(DeviceLink& link, EventLoop& events, MessageLog& log, Form& mainWindow)
    : link_(link), events_(events), log_(log), mainWindow_(mainWindow) {}

void BoardPoll::Restart() {
    events_.StopTimer(kPollTimerId);
    events_.StartTimer(kPollTimerId, kFastPollPeriodMs);
}

void BoardPoll::PollCommand() {
    std::array<uint8_t, kMessageBufferBytes> message{};
    const bool waitingForBoard = link_.PinArmed();
    const StatusCode status = link_.ReadDeviceMessage(message);
    if (waitingForBoard && link_.Pinned()) {
        // The window was opened without a board and is bound to this one from now on.
        mainWindow_.SetText(kSerialNumberTextId, IdentityText(link_.Identity()));
    }
    const bool failed = IsError(status);
    if (!failed && message[0] != 0) {
        log_.Append(mainWindow_, message, MessageLogMode::Append);
    }
    if (failed) {
        if (state_.failedPolls == kFailedPollsBeforeSlowing) {
            events_.StartTimer(kPollTimerId, kSlowPollPeriodMs);
            state_.failedPolls = kFailedPollsBeforeSlowing + 1;
        } else if (state_.failedPolls < kFailedPollsBeforeSlowing) {
            ++state_.failedPolls;
        }
    } else if (state_.failedPolls != 0) {
        events_.StartTimer(kPollTimerId, kFastPollPeriodMs);
        state_.failedPolls = 0;
    }
    const std::optional<uint32_t>& restartSent = link_.RestartSentAtMs();
    if (!failed) {
        link_.ForgetRestart();
    } else if (restartSent && link_.GetClock().NowMs() - *restartSent < kRestartComebackMs) {
        // The board is off the bus because the program restarted it: that is no error yet. The
        // text goes straight to "Restarting...": every step through "OK" would show on the screen.
        mainWindow_.SetError(kStatusLineId, false);
        mainWindow_.SetText(kStatusLineId, kRestartingText);
        return;
    }
    if (!failed && updateUnfinished_) {
        ShowUpdateUnfinished(mainWindow_, kStatusLineId);
        return;
    }
    ShowStatus(mainWindow_, kStatusLineId, status);
}

bool BoardPoll::Tick() {
    // Once on behalf of the Set #1 page, which is the main window itself, and once for the
    // window.
    PollCommand();
    PollCommand();
    return state_.delayedRestart.Tick();
}

void LendPollTo(UpgradeContext& context) {
    EventLoop& events = context.events;
    context.stopPoll = [&events] { events.StopTimer(kPollTimerId); };
    context.restartPoll = [&events] { events.PostCommand(kRestartPollCommandId); };
}

}  // namespace zelvo
