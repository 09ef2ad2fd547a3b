#pragma once

#include <optional>
#include <string>

#include "backup/backup_files.h"
#include "backup/board_backup.h"
#include "backup/operation_record.h"
#include "backup/restore.h"
#include "devicelink/board_identity.h"
#include "transfer/settings_transfer.h"

namespace zelvo {

// printf format of the question asked when a board is met whose last operation did not finish:
// the operation's name (OperationDisplayName) and the time it started.
inline constexpr const char* kRecoveryQuestionFormat =
    "The last %s on this board (%s) did not finish. Write back the settings saved before it?";
// The same for a firmware update, which is offered again instead.
inline constexpr const char* kUpdateRecoveryFormat =
    "The last %s on this board (%s) did not finish.";
inline constexpr const char* kRecoveryCaption = "Recovery";
// printf format of what the window says of an unfinished update from an image file, which only
// zelvo-cli installs: the file's path, twice.
inline constexpr const char* kUpdateImageFileFormat =
    "It was installing the image file %s. Finish it with:\nzelvo-cli update-firmware --image "
    "\"%s\"";

// The last operation on a board that did not finish, and the way back to what it held before.
struct PendingRecovery {
    OperationRecord record;
    // The backup the record names, when it is there and sound; otherwise why not.
    std::optional<BackupEntry> backup;
    std::string backupProblem;

    // A firmware update is run again rather than undone.
    bool RunsUpdateAgain() const { return record.operation == kBackupBeforeUpdate; }
    // "The last settings write on this board (2026-12-16T10:15:00Z) did not finish. Write back
    // the settings saved before it?", or for an update its first sentence; the time through
    // `timeText` when it is given (the window's local time).
    std::string Question(const TimeFormatter& timeText = {}) const;
};

// The board's open operation record, when its last operation did not finish; none when it
// finished, or nothing was ever recorded. Why the backup cannot be had is worded for `face`.
std::optional<PendingRecovery> FindPendingRecovery(const BackupSettings& settings,
                                                   const BoardIdentity& board, Face face);

// Writes the backup taken before the unfinished operation back to the board (no question: the
// caller asked the recovery question), keeping the record open until the write has been read back
// as the backup holds it; then the record is closed as recovered.
RestoreResult WriteBackSavedSettings(TransferContext& transfer, const BackupSettings& settings,
                                     const PendingRecovery& pending);

}  // namespace zelvo
