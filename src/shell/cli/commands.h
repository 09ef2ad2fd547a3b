#pragma once

#include <CLI/CLI.hpp>

#include "shell/cli/cli_globals.h"

namespace zelvo::cli {

// Every command group adds its subcommands here; each subcommand's callback runs the command and
// leaves its exit code in globals.exitCode.
void AddCommands(CLI::App& app, CliGlobals& globals);

}  // namespace zelvo::cli
