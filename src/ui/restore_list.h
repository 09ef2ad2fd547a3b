#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/operation_record.h"
#include "devicelink/board_identity.h"
#include "platform/time_formatter.h"

namespace zelvo {

// What the backup was taken before: "before a settings write", "before a firmware update", ...
// by its name's operation, or by the board's operation record when that names it: "before an
// unfinished settings write" (the operation was cut, or failed part way: the recovery question
// says it did not finish), "before an unfinished settings write, since recovered", "before a
// firmware update that changed nothing".
std::string BackupTakenBefore(const BackupEntry& backup,
                              const std::optional<OperationRecord>& record);

// The servo positions a settings-area backup holds for Set #1, in degrees or milliseconds as the
// window shows them: "lock -20°, unlock 60°" ("Set #1 lock ..." on boards that keep seven sets);
// "no profiles stored" for an area without any; "radio binding" and "firmware checksums" for the
// other areas; empty when the backup's area cannot be read.
std::string BackupPositions(const BackupEntry& backup, const BoardIdentity& board, bool degrees);

// The rows of the window's restore list for `backups` of `board` (newest first, as
// BoardBackupsNewestFirst gives them): "<time>, <taken before>, <positions>, firmware <version>",
// the time through `timeText` (UTC without one), the record the board's backups folder holds.
std::vector<std::string> RestoreListRows(const std::vector<BackupEntry>& backups,
                                         const BoardIdentity& board,
                                         const std::optional<OperationRecord>& record, bool degrees,
                                         const TimeFormatter& timeText);

}  // namespace zelvo
