#include "shell/cli/cli_usage.h"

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
        [](std::string& name) -> std::string {
            if (sim::FindBoardPreset(name) != nullptr) {
                return {};
            }
            return "No simulated board \"" + name + "\"; presets: " + sim::BoardPresetNames();
        },
        "");
}

int ExitForParseError(const CLI::App& app, const CLI::ParseError& error) {
    return app.exit(error) == static_cast<int>(CLI::ExitCodes::Success) ? kExitDone : kExitUsage;
}

}  // namespace zelvo::cli
