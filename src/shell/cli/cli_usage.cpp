/*
 * Supplies the command-line parser with its version and help texts, a check for simulated board
 * names, and the exit code for a parse that ended early. The simulated boards and exit codes in
 * the help come from the tables the program itself uses.
 */
#include "shell/cli/cli_usage.h"

#include <cstdio>
#include <vector>

#include "shell/cli/exit_codes.h"
#include "simboard/sim_presets.h"
#include "ui/program_version.h"

namespace zelvo::cli {

namespace {

constexpr const char* kExamples =
    "Examples:\n"
    "  zelvo-cli list --json\n"
    "  zelvo-cli read -o board.dat\n"
    "  zelvo-cli write board.dat --yes\n"
    "  zelvo-cli --simulate U --sim-state u.sim update-firmware --yes\n"
    "  zelvo-cli --simulate R --sim-state r.sim --sim-unplug 40 write board.dat --yes\n"
    "  zelvo-cli options devices\n";

}  // namespace

std::string CliVersionText() {
    return "zelvo-cli " + ProgramVersion::Text();
}

std::string CliHelpFooter() {
    std::string footer = "Simulated boards (--simulate PRESET):\n" + sim::BoardPresetTable("  ");
    footer += "\nExit codes:\n";
    for (const ExitCodeMeaning& meaning : kExitCodeMeanings) {
        footer += "  " + std::to_string(meaning.code) + "  " + meaning.text + '\n';
    }
    return footer + '\n' + kExamples;
}

CLI::Validator SimulatedBoardName() {
    return CLI::Validator(
        [](std::string& names) -> std::string {
            // CLI11 takes an empty string as accepted and any other as the message to show.
            std::string error;
            if (sim::BoardPresetList(names, &error)) {
                return {};
            }
            return error;
        },
        "");
}

int ExitForParseError(const CLI::App& app, const CLI::ParseError& error) {
    // CLI11 also throws for --help and --version, with the Success code; these need no hint.
    if (error.get_exit_code() != static_cast<int>(CLI::ExitCodes::Success)) {
        // "A subcommand is required" alone would not say which word was taken for none.
        const std::vector<std::string> left = app.remaining();
        if (!left.empty() && app.get_subcommands().empty()) {
            std::fprintf(stderr, "Unknown command: %s\n", left.front().c_str());
        }
    }
    // exit() prints the message or the help and returns CLI11's own code, which is reduced here to
    // the two this program uses.
    return app.exit(error) == static_cast<int>(CLI::ExitCodes::Success) ? kExitDone : kExitUsage;
}

}  // namespace zelvo::cli
