#include "shell/cli/commands.h"

namespace zelvo::cli {

void AddCommands(CLI::App& app, CliGlobals& globals) {
    (void)app;
    (void)globals;
}

}  // namespace zelvo::cli
