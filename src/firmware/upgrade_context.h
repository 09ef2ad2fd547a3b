#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devicelink/device_link.h"
#include "firmware/delayed_restart.h"
#include "firmware/progress_dialog.h"
#include "firmware/update_failure.h"
#include "firmware/upload_guard.h"
#include "form/form.h"
#include "platform/diagnostics.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"
#include "platform/resources.h"

namespace zelvo {

// Open attempts (DeviceLink::USBWaitForDevice) that outlast a board's restart.
inline constexpr uint16_t kBoardBackAttempts = 2000;

// Where the plain (decoded) firmware images come from: the ones built into the program, or a
// file the user named.
struct FirmwareImages {
    // The plain image that stands for a resource id; none when there is none.
    std::function<std::optional<std::vector<uint8_t>>(uint16_t resourceId)> plain;
    // True for the built-in images, which the sample guard also asks the build about.
    bool embedded = true;
};

// The images built into the program; `resources` must outlive the result.
FirmwareImages EmbeddedFirmwareImages(const Resources& resources);
// One plain image file of the board's family, standing for every resource id.
FirmwareImages FirmwareImageFile(std::vector<uint8_t> plain);

// Everything the upload engine and the upgrade commands work with, owned by the caller.
struct UpgradeContext {
    DeviceLink& link;
    Prompts& prompts;
    // The paint pump of long loops.
    EventLoop& events;
    Diagnostics& diagnostics;
    // The main window: its status line (9101) shows what the board is doing.
    Form& mainWindow;
    DelayedRestart& delayedRestart;
    FirmwareImages images;
    // The program's command-line arguments, joined by blanks; "-#" asks for the factory option.
    std::string arguments;
    // Shows the progress window; none: it is kept as a model only.
    ProgressHost* progressHost = nullptr;
    // Shows the board's firmware version after the update (the main window's version line).
    std::function<void()> showFirmwareVersion;
    // Lets the user stop an upload between chunks; none: uploads run to their end.
    UploadGuard* uploadGuard = nullptr;
    // Saves the board's settings before the update; false stops the update before the board is
    // touched (the hook has told the user why). None: no backup. Called once, by BackUpOnce,
    // right before the update's first change to the board.
    std::function<bool()> backupSettings = {};
    // Told how an update that got past its backup ended: true only for a board that is back and
    // runs the image. None: nobody is told.
    std::function<void(bool verified)> operationEnded = {};
    // Whether the board's last firmware update did not finish (its record is still open). None:
    // nobody keeps records, and only the board itself can tell (a loader that waits for an
    // application).
    std::function<bool()> lastUpdateUnfinished = {};
    // When the board's last firmware update did not finish and left its settings area other than
    // the backup taken before it holds it (erased or half written): the name of that backup
    // (BackupEntry::Name()). None, or none answered: the settings area is as it was, or nobody
    // keeps backups.
    std::function<std::optional<std::string>()> partlyErasedSettings = {};
    // Instead of the question that compares the versions, for a board an operation has just left
    // needing the update (a Total Clear erased the chain its firmware keeps): asked with Yes the
    // default, and followed by the versions. Empty: the comparison's question.
    std::string neededQuestion = {};
    // The window's board poll, which must not talk to the board while the update does: stopped
    // before the update, and started again by a command posted after it, which runs once the
    // update has returned. None: no poll runs beside the update.
    std::function<void()> stopPoll = {};
    std::function<void()> restartPoll = {};

    // The checksum area as the board held it before an earlier update that did not finish (the
    // backup taken then), set by the backup hook of an update that finishes it: that update may
    // have left the board's area erased or half written, so the application checksum store
    // starts from these bytes instead of the board's. None: from the board's.
    struct AreaBefore {
        uint32_t address = 0;
        std::vector<uint8_t> bytes;
    };
    std::optional<AreaBefore> areaBefore = std::nullopt;

    // Set by the update's first erase: from then on the board is no longer as it was.
    bool flashChanged = false;
    // Set while the checksum store rewrites the board's settings area (the one that holds its
    // sets): from before its erase until it reads back as written.
    bool settingsAreaOpen = false;
    // Set once the backup has been asked for; backupRefused when it could not be saved.
    bool backedUp = false;
    bool backupRefused = false;
    // The backup before the first step that changes the board, after every check that can refuse
    // the update: the first call runs the hook, later ones answer as it did. False, with the
    // failure noted, when no backup could be saved: nothing may be changed then.
    bool BackUpOnce() {
        if (!backedUp) {
            backedUp = true;
            backupRefused = backupSettings && !backupSettings();
            if (backupRefused) {
                NoteFailure("No backup of the board's settings could be saved.",
                            BoardAfterUpdate::Unchanged);
            }
        }
        return !backupRefused;
    }
    // The first step of the update that failed and what it left the board doing; none while every
    // step has worked.
    std::optional<UpdateFailure> failure = std::nullopt;
    // Keeps the first failure: later steps only run to get the board out of update mode.
    void NoteFailure(std::string what, BoardAfterUpdate state) {
        if (!failure) {
            failure = UpdateFailure{std::move(what), state};
        }
    }
    // What a step that stops before its first erase leaves.
    BoardAfterUpdate StateBeforeErase() const {
        return flashChanged ? BoardAfterUpdate::Incomplete : BoardAfterUpdate::Unchanged;
    }
};

}  // namespace zelvo
