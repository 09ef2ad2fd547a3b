#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "devicelink/board_identity.h"

namespace zelvo {

inline constexpr const char* kRestoreQuestionCaption = "Restore Backup";
// printf format: the backup's name.
inline constexpr const char* kRestoreQuestionFormat =
    "All settings in Device will be replaced by the backup\n%s\n\nAre you sure?";

// The backup `what` names: the path of one of its files, its name as the list gives it ("<board
// folder>/<time>-<operation>"), or that name without the folder when only one board has it.
// None, with `error` saying why, when there is no such backup.
std::optional<BackupEntry> FindBackup(const std::filesystem::path& backupsFolder,
                                      const std::string& what, std::string* error);

// The area bytes of a backup; none, with `error` saying why, when they cannot be read or their
// size is not the one the info file gives.
std::optional<std::vector<uint8_t>> LoadBackupArea(const BackupEntry& backup, std::string* error);

// Why the backup must not be written to `board`, or none. A backup of another area (address or
// size) is always refused; one of another board type or serial number unless `force`.
std::optional<std::string> RestoreRefusal(const BackupEntry& backup, const BoardIdentity& board,
                                          bool force);

}  // namespace zelvo
