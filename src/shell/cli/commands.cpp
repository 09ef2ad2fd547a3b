#include "shell/cli/commands.h"

#include "shell/cli/options_command.h"

namespace zelvo::cli {

void AddCommands(CLI::App& app, CliGlobals& globals) {
    AddOptionsCommand(app, globals);
}

}  // namespace zelvo::cli
