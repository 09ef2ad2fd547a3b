/*
 * Registers the command groups on one parser, all with the same globals, through which a command's
 * callback hands back its exit code.
 */
#include "shell/cli/commands.h"

#include "shell/cli/backup_commands.h"
#include "shell/cli/board_commands.h"
#include "shell/cli/dump_apply_commands.h"
#include "shell/cli/options_command.h"
#include "shell/cli/profile_file_command.h"
#include "shell/cli/recover_command.h"
#include "shell/cli/settings_commands.h"
#include "shell/cli/transfer_commands.h"
#include "shell/cli/upgrade_commands.h"

namespace zelvo::cli {

void AddCommands(CLI::App& app, CliGlobals& globals) {
    // CLI11 lists subcommands in the order they are added, so this order shows in the help.
    AddBoardCommands(app, globals);
    AddOptionsCommand(app, globals);
    AddProfileFileCommand(app, globals);
    AddSettingsCommands(app, globals);
    AddTransferCommands(app, globals);
    AddDumpApplyCommands(app, globals);
    AddDiffCommand(app, globals);
    AddUpgradeCommands(app, globals);
    AddBackupCommands(app, globals);
    AddRecoverCommand(app, globals);
}

}  // namespace zelvo::cli
