#pragma once

#include <CLI/CLI.hpp>

#include "shell/cli/cli_globals.h"

namespace zelvo::cli {

// "list": every accepted board; "info": the board discovery picks.
void AddBoardCommands(CLI::App& app, CliGlobals& globals);

}  // namespace zelvo::cli
