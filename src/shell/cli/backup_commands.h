#pragma once

#include <CLI/CLI.hpp>

#include "backup/restore.h"
#include "shell/cli/cli_globals.h"
#include "shell/cli/cli_window.h"

namespace zelvo::cli {

// "backups" and "restore": the settings backups made before the board is changed.
void AddBackupCommands(CLI::App& app, CliGlobals& globals);

// How a restore run from the command line ends: a stop the user asked for, "status: OK" on
// standard output, or why not on standard error; the exit code.
int RestoreExit(CliWindow& window, const RestoreResult& result);

}  // namespace zelvo::cli
