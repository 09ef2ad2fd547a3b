#pragma once

#include <string>

#include "platform/event_loop.h"
#include "platform/prompts.h"
#include "transfer/settings_transfer.h"
#include "ui/main_window_ports.h"

namespace zelvo {

// What the window says once a Total Clear has ended "OK" and the board has been read again.
inline constexpr const char* kTotalClearCaption = "Total Clear";
// A board whose firmware keeps its own chain in the settings area, or whose loader waits for an
// application: the update is what it needs next (Yes the default).
inline constexpr const char* kTotalClearNeedsUpdateQuestion =
    "Total Clear done: the board's settings area is erased,\nwith the blocks its firmware keeps "
    "there.\n\nSettings cannot be saved to the board until its firmware is updated.\nUpdate now?";
inline constexpr const char* kTotalClearDoneText =
    "Total Clear done: the board's settings area reads back erased.\n\nChoose the profile "
    "settings again and save them to the board\n(\"Save settings to Device\").";
inline constexpr const char* kTotalClearUpdatedText =
    "Total Clear done and the firmware updated: the board takes settings again.\n\nChoose the "
    "profile settings again and save them to the board\n(\"Save settings to Device\").";
// The same when the user declined the update: it names the menu item that runs it.
std::string TotalClearUpdateLaterText();
inline constexpr const char* kTotalClearUnreadText =
    "Total Clear done: the board's settings area read back erased,\nbut the board could not be "
    "read afterwards.\nRe-plug it, then choose \"Get settings from Device\" to see what it needs.";

// After a Total Clear that ended "OK" and the read behind it (run with holdUpdateOffer): offers
// what the board needs now, found by that read: the firmware update when the loader waits for an
// application or the board's chain is gone (its firmware keeps it), else the profile settings
// chosen again; then a closing message. An update the read would have offered for older firmware
// alone is posted behind the message.
void FollowTotalClear(TransferContext& transfer, Prompts& prompts, EventLoop& events,
                      const MaintenanceActions& maintenance);

}  // namespace zelvo
