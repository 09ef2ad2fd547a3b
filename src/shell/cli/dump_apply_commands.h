#pragma once

#include <CLI/CLI.hpp>

#include "shell/cli/cli_globals.h"

namespace zelvo::cli {

// "dump" and "apply": every setting of every set as text, from and to the board or a profile
// file.
void AddDumpApplyCommands(CLI::App& app, CliGlobals& globals);

// "diff": the settings that differ between the board, profile files and settings texts.
void AddDiffCommand(CLI::App& app, CliGlobals& globals);

}  // namespace zelvo::cli
