#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/board_backup.h"
#include "backup/operation_record.h"
#include "devicelink/board_identity.h"
#include "platform/prompts.h"
#include "transfer/settings_area.h"
#include "transfer/settings_transfer.h"

namespace zelvo {

inline constexpr const char* kRestoreQuestionCaption = "Restore Backup";
// printf format: the backup's name.
inline constexpr const char* kRestoreQuestionFormat =
    "All settings in Device will be replaced by the backup\n%s\n\nAre you sure?";
// The list the window offers its backups in.
inline constexpr const char* kRestoreChoiceText = "Choose the backup to write back to the board:";
// printf format: the board's serial number and the folder its backups would be in.
inline constexpr const char* kNoBackupsFormat = "There are no backups of the board %s in\n%s";

// printf format of the refusal of a backup that is not good: its name, its condition
// (BackupConditionName) and the reason.
inline constexpr const char* kUnusableBackupFormat =
    "The backup %s is %s (%s) and cannot be restored";

// The backup `what` names: the path of one of its files, its name as the list gives it ("<board
// folder>/<time>-<operation>"), or that name without the folder when only one board has it.
// None, with `error` saying why (worded for `face`: what lists the backups), when there is no such
// backup or it is not good.
std::optional<BackupEntry> FindBackup(const std::filesystem::path& backupsFolder,
                                      const std::string& what, std::string* error, Face face);

// The area bytes of a good backup, read and checked again (size, checksum); none, with `error`
// naming the backup and saying why, when the backup is not good or is found damaged now.
std::optional<std::vector<uint8_t>> LoadBackupArea(const BackupEntry& backup, std::string* error);

// The area of `board` the backup holds (RestorableAreasOf); none when it holds none of them.
std::optional<BackupArea> RestoreAreaOf(const BackupEntry& backup, const BoardIdentity& board);

// Why the backup must not be written to `board`, or none. A backup of an area the board does not
// have (address or size) is always refused; one of another board type or serial number unless
// `force`.
std::optional<std::string> RestoreRefusal(const BackupEntry& backup, const BoardIdentity& board,
                                          bool force);

// The board's good backups, newest first (those the window offers).
std::vector<BackupEntry> BoardBackupsNewestFirst(const std::filesystem::path& backupsFolder,
                                                 const BoardIdentity& board);

// The backup an operation record of `board` names, when it is there, good and of the area `where`,
// with its bytes; none otherwise (why is not told: the callers go on without it).
struct RecordedArea {
    BackupEntry backup;
    std::vector<uint8_t> bytes;
};
std::optional<RecordedArea> RecordedBackupArea(const BackupSettings& backups,
                                               const BoardIdentity& board,
                                               const OperationRecord& record,
                                               const BackupArea& where);

// Whether the board's area `board` holds what the backup's area `backup` holds, apart from the
// blocks that belong to the firmware (whose values follow the firmware the board runs).
bool HoldsBackupSettings(std::span<const uint8_t> board, std::span<const uint8_t> backup);

enum class RestoreOutcome {
    Restored,  // written and read back as the backup holds it
    Declined,  // the user said No: nothing was sent
    Refused,   // the backup cannot be written to this board: nothing was sent
    Failed,    // the message says how far it got and what state the board is in
};
struct RestoreResult {
    RestoreOutcome outcome = RestoreOutcome::Failed;
    // Why a refused restore was refused, or what failed, the board's state, what to do and the
    // way back (WayBackText); empty otherwise.
    std::string message;
    // A failed restore stopped before it changed anything on the board.
    bool boardUnchanged = false;
};

// Writes the backup back to the board the link knows: the checks of LoadBackupArea and
// RestoreRefusal, the question, a backup of what the board holds now (when `backups` is given),
// the write and the read-back against the image written. Blocks that belong to the firmware (the
// application's and the loader's checksums) keep the board's values unless the backup was taken
// under the firmware the board runs now (on a board whose version cannot be read: the backup is of
// this board and was taken after its last update). The board's values are the ones it held before
// its last operation when that did not finish (the backup its record names), never the blocks of
// an area that operation may have left erased; a recovery writes its backup back as taken. The
// status line of the transfer's main window ends "OK"
// or "Failed" (or what the settings write showed); message boxes of the write and of the backup
// may have been shown on the way.
// Once its own backup is saved the restore ends with EndBoardOperation (when `backups` is given):
// Verified, or Failed, and never prunes the backup it restores. A `recovery` writes back the
// backup an open operation record names, without the question (its caller asked the recovery
// question): its own backup leaves that record as it is, and the
// record becomes Recovered when the restore succeeds (Failed when it fails).
RestoreResult RestoreBackup(TransferContext& transfer, const BackupSettings* backups,
                            const BackupEntry& backup, bool force, bool recovery = false);

}  // namespace zelvo
