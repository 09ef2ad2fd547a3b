#pragma once

#include <string>

#include "backup/board_backup.h"

namespace zelvo {

// The program's own version as "major.minor.build".
std::string ProgramVersionText();

// The backups both programs make: in the user's state folder, stamped with the program's
// version and the system's time.
BackupSettings ProgramBackupSettings();

}  // namespace zelvo
