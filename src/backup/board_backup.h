#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "backup/operation_record.h"
#include "devicelink/device_link.h"
#include "platform/diagnostics.h"
#include "platform/prompts.h"
#include "transfer/settings_area.h"
#include "transfer/settings_transfer.h"

namespace zelvo {

// The three files of a backup just saved.
struct SavedBackup {
    std::filesystem::path area;
    std::filesystem::path profiles;
    std::filesystem::path info;
};

// Where and how the program saves its backups; owned by the program.
struct BackupSettings {
    // The backups folder (DefaultBackupsFolder); empty when the system names none, and then every
    // backup fails, saying so.
    std::filesystem::path folder;
    // The program's own version, kept in each info file.
    std::string programVersion;
    // The time a backup is named after; none: the system's clock.
    std::function<std::chrono::system_clock::time_point()> now;
    // Told of each backup saved, or taken again for an area that did not change; the diagnostics
    // log names its files in any case.
    std::function<void(const SavedBackup&)> saved;
    // Where EndBoardOperation traces what it could not note or remove; none: nowhere.
    const Diagnostics* diagnostics = nullptr;
};

// What a backup works with; everything is owned by the caller and outlives the backup's hooks.
struct BackupContext {
    const BackupSettings& settings;
    DeviceLink& link;
    Prompts& prompts;
    const Diagnostics& diagnostics;
    // The board's operation record stays as it is: a recovery that writes back the backup an open
    // record names keeps that record open until the recovery has ended (EndBoardOperation).
    bool keepRecord = false;
    // The image file an update installs, noted in the record it starts: its recovery needs the
    // same image. None: the built-in image, or no update.
    std::optional<OperationImage> image = std::nullopt;
};

// printf format of the message box of a backup that could not be saved: the reason, which names
// the file or folder.
inline constexpr const char* kBackupFailedFormat =
    "No backup of the board's settings could be saved:\n%s\n\nNothing on the board was changed.";
inline constexpr const char* kNoBackupsFolderText =
    "The system names no folder for the program's state (XDG_STATE_HOME, HOME or LOCALAPPDATA)";

// The "Backup Error" message box of a backup that could not be saved, for `reason` (which names
// the file or folder); false, for the operation to stop before it changes anything.
bool BackupFailed(BackupContext& context, const std::string& reason);

// Claims the board whose backups folder (which must exist) is `folder` for the operation the link
// runs (ClaimBoard): false, after a message box that says why (another program holds it, or its
// lock file cannot be used), when the operation must stop before it changes anything. `waited`
// tells whether another program held the board first, so that what was read of it may be stale.
bool ClaimBoardFor(BackupContext& context, const std::filesystem::path& folder,
                   bool* waited = nullptr);

// Saves `bytes` (the board's area `where` as just read) before `operation` (kBackupBefore...):
// its bytes, the sets they hold as a profile file and its info, each file written whole or not at
// all, in the board's folder. When the board's newest good backup holds the same area and bytes,
// nothing new is written and that backup is taken instead. Either way the backup becomes the
// link's last backup (its way back) and, unless the context keeps it or the board's last firmware
// update did not finish (only an update closes that record), the board's operation record says
// `operation` started after it. Nothing is pruned here: EndBoardOperation does that once the
// operation has ended. False, after a "Backup Error" message box that names the file and the
// reason, when the backup could not be saved: the operation must then stop before it changes
// anything.
bool SaveAreaBackup(BackupContext& context, const char* operation, const BackupArea& where,
                    std::span<const uint8_t> bytes);
// The same for the board's backup area (BackupAreaOf).
bool SaveAreaBackup(BackupContext& context, const char* operation, std::span<const uint8_t> area);

// Reads the board's area `where` first, then saves it. An area that cannot be read is a failed
// backup (false, after its message box).
bool BackUpArea(BackupContext& context, const char* operation, const BackupArea& where);
// BackUpArea of the board's backup area (BackupAreaOf); a board that has none has nothing to
// save (true).
bool BackUpBoard(BackupContext& context, const char* operation);

// The operation the board's last backup (`lastBackup`, a BackupEntry::Name()) was taken before has
// ended with `state` (any but Started). Records it in the board's operation record when that
// names the same backup (OutcomeReplaces), notes a Verified or NotVerified outcome in that
// backup's info file (`outcome=verified`, `outcome=not-verified`),
// then prunes the board's backups beyond kBackupsKeptPerBoard, oldest (by sequence) first, never
// one of `keep`, never `lastBackup`, never the backup an open record names, never the newest
// backup that holds sets (sets>0) and was followed by a verified success. With an empty
// `lastBackup` it only prunes. What cannot be written or removed is traced, not fatal.
void EndBoardOperation(const BackupSettings& settings, const BoardIdentity& board,
                       const std::string& lastBackup, OperationState state,
                       std::span<const std::string> keep = {});

// The settings write's and the Total Clear's hook (TransferContext::backupArea).
AreaBackupFn TransferBackupHook(BackupContext context);
// The firmware update's hook (UpgradeContext::backupSettings).
std::function<bool()> UpdateBackupHook(BackupContext context);

}  // namespace zelvo
