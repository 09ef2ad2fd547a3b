#pragma once

#include <string>

#include "platform/prompts.h"

namespace zelvo {

// What the board is doing once a firmware update has stopped short of its end.
enum class BoardAfterUpdate {
    // Nothing on it was erased: it runs its firmware as before.
    Unchanged,
    // It holds part of what the update writes.
    Incomplete,
    // It did not leave update mode.
    InUpdateMode,
    // Its loader refuses the application it holds and waits for a good image.
    LoaderWaits,
    // It did not come back after a restart.
    NotBack,
    // It came back running firmware other than the image's.
    OtherFirmware,
};

// The first step of an update that failed, and what it left the board doing.
struct UpdateFailure {
    // One sentence: what failed.
    std::string what;
    BoardAfterUpdate state = BoardAfterUpdate::Unchanged;
};

// The sentence that comes first in a failed update's message, and in the question of the update
// that finishes it, when the update left the board's stored settings (its settings area) erased or
// half written: `backupName` (BackupEntry::Name()) holds them.
std::string SettingsPartlyErasedText(const std::string& backupName);

// The message of a failed update: what failed, what the board is doing now and what to do, then
// the way back to the settings saved before the update (none when `backupName` is empty), worded
// for `face`.
std::string UpdateFailureText(const UpdateFailure& failure, const std::string& backupName,
                              Face face);

}  // namespace zelvo
