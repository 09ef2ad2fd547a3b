#pragma once

#include <optional>
#include <string>

#include "backup/board_backup.h"
#include "devicelink/device_link.h"
#include "firmware/upload_guard.h"
#include "platform/diagnostics.h"
#include "platform/prompts.h"

namespace zelvo {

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
};

// "Clear Binding" after its question, as the window and the command line run it: on a family U
// board a backup of the binding page, the erase (update mode, erase, update mode off, each of
// which must be taken), a second's pause, the restart, and once the board is back the check that
// the page reads erased; on other boards only the pause and the restart. None when it held;
// otherwise what failed, the board's state, what to do and the way back (WayBackText). A backup
// that could not be saved has had its own message box.
std::optional<std::string> ClearBindingChecked(const BindingClearContext& context);

}  // namespace zelvo
