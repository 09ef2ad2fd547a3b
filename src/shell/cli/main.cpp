// zelvo-cli: the configurator's core for scripts. Prompts are answered from flags, output is
// plain text or JSON, and every failure exits non-zero.
#include <CLI/CLI.hpp>

#include "platform/running_program.h"
#include "shell/cli/cli_globals.h"
#include "shell/cli/commands.h"

int main(int argc, char** argv) {
    using namespace zelvo::cli;
    zelvo::ProgramArguments arguments(argc, argv);
    CLI::App app{"zelvo-cli: configure Zelvo parachute-release boards from scripts"};
    app.require_subcommand(1);
    CliGlobals globals;
    app.add_option("--simulate", globals.simulatePreset,
                   "Run against a simulated board of this preset");
    app.add_option("--sim-state", globals.simStateFile,
                   "Load the simulated board from FILE and save it back afterwards");
    app.add_flag("--trace", globals.trace, "Print every HID operation on standard error");
    app.add_flag("--sim-no-access", globals.simNoAccess,
                 "The simulated board is attached but may not be opened (no access rights)");
    app.add_option("--sim-hold", globals.simHolds,
                   "The simulated board waits for a line on standard input before it answers its "
                   "Nth report (counted from 1; may be given more than once)")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--sim-latency", globals.simLatencyMs,
                   "Every report and string transfer to the simulated board takes MS milliseconds");
    app.add_flag("--sim-real-time", globals.simRealTime,
                 "The simulated board and the program run on the real clock, not a virtual one");
    app.add_flag("--sim-stats", globals.simStats,
                 "At the end, one line on standard error: the transfers to the simulated board, "
                 "the program's waits and the time taken");
    AddCommands(app, globals);
    CLI11_PARSE(app, arguments.Count(), arguments.Values());
    return globals.exitCode;
}
