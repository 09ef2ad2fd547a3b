/*
 * Builds the backup settings, with an empty folder path when no default folder is available.
 */
#include "ui/program_backups.h"

#include "backup/backup_files.h"
#include "ui/program_version.h"

namespace zelvo {

BackupSettings ProgramBackupSettings() {
    BackupSettings settings;
    settings.folder = DefaultBackupsFolder().value_or(std::filesystem::path());
    settings.programVersion = ProgramVersion::Text();
    return settings;
}

}  // namespace zelvo
