// zelvo-cli: the configurator's core for scripts. Prompts are answered from flags, output is
// plain text or JSON, and every failure exits non-zero (exit_codes.h).
#include <CLI/CLI.hpp>

#include "platform/broken_pipes.h"
#include "platform/console.h"
#include "platform/dll_search.h"
#include "platform/running_program.h"
#include "shell/cli/cli_globals.h"
#include "shell/cli/cli_usage.h"
#include "shell/cli/commands.h"

// Options are only bound to `globals` here; the chosen command runs from its callback inside
// `app.parse` and leaves its result in `globals.exitCode`. The process-wide setup therefore has to
// stand before the parse, since commands read and print during it.
int main(int argc, char** argv) {
    zelvo::RestrictDllSearchToSystem();
    zelvo::IgnoreBrokenPipes();
    // Held in a named variable until main returns, so that it outlives everything the commands and
    // the parse error handler print.
    const zelvo::Utf8ConsoleOutput utf8Console;
    using namespace zelvo::cli;
    zelvo::ProgramArguments arguments(argc, argv);
    CLI::App app{"zelvo-cli: configure Zelvo parachute-release boards from scripts", "zelvo-cli"};
    // Exactly one command per run: a bare call with options alone is a parse error and ends in the
    // catch below.
    app.require_subcommand(1);
    app.set_version_flag("--version", CliVersionText(), "Print the program's version and end");
    // The options store references to these fields and the command callbacks a reference to the
    // whole struct, so it must stay alive until the parse is over.
    CliGlobals globals;
    // Kept as a pointer so that the `--sim-*` options can require it: giving one of them without
    // `--simulate` fails the parse before a command runs.
    CLI::Option* simulate =
        app.add_option("--simulate", globals.simulatePreset,
                       "Run against a simulated board of this preset; several presets separated "
                       "by commas (U,R) attach a board of each, in that order")
            ->type_name("PRESET")
            ->check(SimulatedBoardName());
    // Each occurrence takes one value and all are kept in order, so two boards need the option
    // twice: `--simulate U,R --sim-state a --sim-state b` gives the list a, b.
    app.add_option("--sim-state", globals.simStateFiles,
                   "Load the simulated board from FILE and save it back afterwards; with several "
                   "boards, once for each, in the order of --simulate")
        ->type_name("FILE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->needs(simulate);
    app.add_option("--board", globals.board,
                   "Work on the attached board with this serial number or device path (as `list` "
                   "shows them); needed by a command that changes a board when several are "
                   "attached")
        ->type_name("SERIAL|PATH");
    app.add_flag("--trace", globals.trace, "Print every HID operation on standard error");
    app.add_flag("--sim-no-access", globals.simNoAccess,
                 "The simulated board is attached but may not be opened (no access rights)")
        ->needs(simulate);
    app.add_option("--sim-hold", globals.simHolds,
                   "The simulated board waits for a line on standard input before it answers its "
                   "Nth report (counted from 1; may be given more than once)")
        ->type_name("N")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->needs(simulate);
    app.add_flag("--no-backup", globals.noBackup,
                 "Write, clear, update or restore the board without saving its settings first");
    app.add_option("--sim-drop-write", globals.simDroppedWrite,
                   "The simulated board acknowledges its Nth memory write but does not store it")
        ->type_name("N")
        ->needs(simulate);
    // Reports count from 1, so 0 or a negative number is refused while parsing.
    app.add_option("--sim-unplug", globals.simUnplugBeforeReport,
                   "The simulated board's cable is pulled right before its Nth report (counted "
                   "from 1): the report never reaches it, and --sim-state keeps the board as the "
                   "next run meets it once plugged in again")
        ->type_name("N")
        ->check(CLI::PositiveNumber)
        ->needs(simulate);
    app.add_option("--sim-latency", globals.simLatencyMs,
                   "Every report and string transfer to the simulated board takes MS milliseconds")
        ->type_name("MS")
        ->needs(simulate);
    app.add_flag("--sim-real-time", globals.simRealTime,
                 "The simulated board and the program run on the real clock, not a virtual one")
        ->needs(simulate);
    app.add_flag("--sim-stats", globals.simStats,
                 "At the end, one line on standard error: the transfers to the simulated board, "
                 "the program's waits and the time taken")
        ->needs(simulate);
    AddCommands(app, globals);
    // Set after the commands, so that their own help does not repeat it.
    app.footer(CliHelpFooter());
    try {
        // Arguments are checked first and callbacks run last, so a bad command line never reaches
        // a command.
        app.parse(arguments.Count(), arguments.Values());
    } catch (const CLI::ParseError& error) {
        // CLI11 also throws for `--help` and `--version`, so not everything arriving here is a
        // mistake.
        return ExitForParseError(app, error);
    }
    return globals.exitCode;
}
