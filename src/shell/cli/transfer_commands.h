#pragma once

#include <CLI/CLI.hpp>

#include "shell/cli/cli_globals.h"

namespace zelvo::cli {

// "read", "total-clear" and "version": the settings transfer and the firmware versions.
void AddTransferCommands(CLI::App& app, CliGlobals& globals);

}  // namespace zelvo::cli
