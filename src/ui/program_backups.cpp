#include "ui/program_backups.h"

#include <cstdio>

#include "backup/backup_files.h"
#include "ui/program_version.h"

namespace zelvo {

std::string ProgramVersionText() {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u", ProgramVersion::kMajor, ProgramVersion::kMinor,
                  ProgramVersion::kBuild);
    return text;
}

BackupSettings ProgramBackupSettings() {
    BackupSettings settings;
    settings.folder = DefaultBackupsFolder().value_or(std::filesystem::path());
    settings.programVersion = ProgramVersionText();
    return settings;
}

}  // namespace zelvo
