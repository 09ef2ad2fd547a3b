#include "shell/cli/commands.h"

#include "shell/cli/board_commands.h"
#include "shell/cli/options_command.h"
#include "shell/cli/upgrade_commands.h"

namespace zelvo::cli {

void AddCommands(CLI::App& app, CliGlobals& globals) {
    AddBoardCommands(app, globals);
    AddOptionsCommand(app, globals);
    AddUpgradeCommands(app, globals);
}

}  // namespace zelvo::cli
