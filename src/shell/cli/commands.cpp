#include "shell/cli/commands.h"

#include "shell/cli/board_commands.h"

namespace zelvo::cli {

void AddCommands(CLI::App& app, CliGlobals& globals) {
    AddBoardCommands(app, globals);
}

}  // namespace zelvo::cli
