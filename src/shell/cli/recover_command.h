#pragma once

#include <CLI/CLI.hpp>

#include "shell/cli/cli_globals.h"
#include "shell/cli/cli_session.h"

namespace zelvo::cli {

// "recover [--yes]": for a board whose last operation did not finish, writes back the settings
// saved before it, or runs the firmware update again.
void AddRecoverCommand(CLI::App& app, CliGlobals& globals);

// Tells, on standard error, of the board's last operation when it did not finish, with the
// command that brings the board back.
void NoticePendingRecovery(CliSession& session);

}  // namespace zelvo::cli
