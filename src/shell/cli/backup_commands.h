#pragma once

#include <CLI/CLI.hpp>

#include "shell/cli/cli_globals.h"

namespace zelvo::cli {

// "backups" and "restore": the settings backups made before the board is changed.
void AddBackupCommands(CLI::App& app, CliGlobals& globals);

}  // namespace zelvo::cli
