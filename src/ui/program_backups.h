#pragma once

#include "backup/board_backup.h"

namespace zelvo {

// The backups both programs make: in the user's state folder, stamped with the program's
// version and the system's time.
BackupSettings ProgramBackupSettings();

}  // namespace zelvo
