#pragma once

#include <functional>
#include <optional>
#include <string>

#include "backup/board_backup.h"
#include "devicelink/device_link.h"
#include "firmware/upload_guard.h"
#include "platform/diagnostics.h"
#include "platform/prompts.h"

namespace zelvo {

// What "Clear Binding" says once the board reads back without a binding (the window's closing
// message, zelvo-cli's status line), and how to bind the board again.
inline constexpr const char* kBindingClearedStatus = "Binding cleared";
inline constexpr const char* kBindAgainText =
    "The transmitter can no longer trigger the release until the board is bound again:\npower the "
    "board up, hold its button until the green LED blinks,\nthen click the transmitter's red "
    "button.";

// Why "Clear Binding" does nothing on this board ("Board type 'R' keeps no binding; only 'U', 'B'
// and 'I' boards do"); none for a board that keeps one.
std::optional<std::string> NoBindingText(const BoardIdentity& board);

// What "Clear Binding" works with once the user agreed; owned by the caller.
struct BindingClearContext {
    DeviceLink& link;
    Prompts& prompts;
    const Diagnostics& diagnostics;
    // None: the page is erased without a backup.
    const BackupSettings* backups = nullptr;
    // Holds the user's interrupt requests off while the page is erased and the board is in its
    // update mode. None: nothing is held off.
    UploadGuard* guard = nullptr;
    // Shows each step as it starts (the erase, the restart) where the user sees what the board
    // is doing: the window's status line. None: nowhere.
    std::function<void(const char* step)> showStep = {};
};

// "Clear Binding" after its question, as the window and the command line run it: on a family U
// board a backup of the binding page, the erase (update mode, erase, update mode off, each of
// which must be taken), a second's pause, the restart, and once the board is back the check that
// the page reads erased; on other boards only the pause and the restart. None when it held;
// otherwise what failed, the board's state, what to do and the way back (WayBackText). A backup
// that could not be saved has had its own message box.
std::optional<std::string> ClearBindingChecked(const BindingClearContext& context);

}  // namespace zelvo
