/*
 * Sorts out the window program's command line: which mode or information is asked for, whether
 * some argument is not taken, and what the help, version and encoder runs print or return. Most
 * functions scan the same argument array from index 1 on their own and keep no state, while
 * RunEncoderMode takes the text in the joined form JoinArguments makes. The checks for simulation
 * options rest on KindOfSimulationOption, so the refusal of unknown arguments and the option
 * parser agree on the names.
 */
#include "ui/startup_arguments.h"

#include "firmware/embedded_upgrades.h"
#include "firmware/encoder_mode.h"
#include "firmware/image_coding.h"
#include "platform/diagnostics.h"
#include "simboard/sim_presets.h"
#include "ui/program_version.h"
#include "ui/simulation_options.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace zelvo {

// {"-#", "123"} becomes "-# 123". The borders between arguments are lost: a file name with a blank
// in it looks the same as two arguments.
std::string JoinArguments(int argc, const char* const* argv) {
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            joined += ' ';
        }
        joined += argv[i];
    }
    return joined;
}

bool IsEncoderMode(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-c") == 0) {
            return true;
        }
    }
    return false;
}

// The scan does not know which options take values, so "--help" counts wherever it stands.
InfoRequest FindInfoRequest(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            return InfoRequest::Help;
        }
        if (argument == "--version") {
            return InfoRequest::Version;
        }
    }
    return InfoRequest::None;
}

namespace {

// Options of zelvo-cli that the window does not take, and why.
struct CliOnlyOption {
    std::string_view name;
    const char* reason;
};
constexpr CliOnlyOption kCliOnlyOptions[] = {
    {"--sim-hold", "the window reads no answers from standard input"},
    {"--sim-stats", "the window prints no summary when it ends"},
    {"--board", "the window's board is chosen with Tools > Choose Board..."},
    {"--trace", "the window's diagnostics are switched on by the file debug.cmd or the key F8"},
    {"--no-backup", "the window backs a board up before every change"},
};

// A number "%d" reads at the start of `text`: optional sign, then a digit.
bool StartsWithNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

}  // namespace

std::optional<std::string> FindArgumentNotTaken(int argc, const char* const* argv) {
    // The encoder mode reads its file name from the arguments as they stand.
    if (IsEncoderMode(argc, argv)) {
        return std::nullopt;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h" || argument == "--version") {
            continue;
        }
        // The text is looked for anywhere in the argument, and before the simulation options, so
        // an argument holding it is accepted whole, whatever else it contains.
        const size_t factory = argument.find(kFactoryOptionText);
        if (factory != std::string_view::npos) {
            // "-# 123": the number as an argument of its own.
            if (factory + kFactoryOptionText.size() == argument.size() && i + 1 < argc &&
                StartsWithNumber(argv[i + 1])) {
                // The next argument is skipped only if "-#" ends this one and a number follows.
                // With "-#123" the number is already inside; with "-#" and "--version" the second
                // is judged on its own.
                ++i;
            }
            continue;
        }
        switch (KindOfSimulationOption(argument)) {
            case SimulationOptionKind::WithValue:
                // A missing value is for the simulation options to name.
                ++i;
                // This continues the for loop, not the switch. If the option was the last
                // argument, the index is now past the end and the loop stops there.
                continue;
            case SimulationOptionKind::Flag:
                continue;
            case SimulationOptionKind::None:
                break;
        }
        // These names are unknown to KindOfSimulationOption, "--sim-hold" and "--sim-stats"
        // included, so they arrive here. They are looked up before the general messages so that
        // the user reads the reason instead of "unknown option".
        for (const CliOnlyOption& option : kCliOnlyOptions) {
            if (argument == option.name) {
                return std::string(argument) + " is an option of zelvo-cli only: " + option.reason;
            }
        }
        const std::string help = "; zelvo-config --help lists the arguments it takes";
        // The size check comes first, so an empty argument never reaches front(). A lone "-" is
        // reported as an unexpected argument, not as an option.
        if (argument.size() > 1 && argument.front() == '-') {
            return "unknown option \"" + std::string(argument) + "\"" + help;
        }
        return "unexpected argument \"" + std::string(argument) + "\"" + help;
    }
    return std::nullopt;
}

// Written by hand, so an option added to the parser or to FindArgumentNotTaken must be added here
// too. The table of presets comes from the simulator itself.
std::string ConfigHelpText() {
    return ConfigVersionText() +
           ": configure Zelvo parachute-release boards\n"
           "Usage: zelvo-config [OPTIONS]\n"
           "       zelvo-config -c FILE\n"
           "\n"
           "Options:\n"
           "  -c FILE              code the plain firmware image FILE into FILE.vx and end\n"
           "  -# N                 a firmware update writes serial number N into the board's\n"
           "                       info block (factory use)\n"
           "  --simulate PRESET    run against a simulated board instead of the HID devices\n"
           "  --sim-state FILE     load the simulated board from FILE, save it back at the end\n"
           "  --sim-messages FILE  the simulated board's message text is FILE's bytes\n"
           "  --sim-latency MS     every transfer to the simulated board takes MS milliseconds\n"
           "  --sim-real-time      accepted for zelvo-cli's sake; the window runs on real time\n"
           "  --sim-unplug N       the simulated board's cable is pulled before its Nth report\n"
           "  --sim-drop-write N   the simulated board acknowledges its Nth memory write but\n"
           "                       does not store it\n"
           "  --sim-no-access      the simulated board is attached but may not be opened\n"
           "  -h, --help           print this help and end\n"
           "  --version            print the program's version and end\n"
           "\n"
           "Simulated boards (--simulate PRESET):\n" +
           sim::BoardPresetTable("  ");
}

std::string ConfigVersionText() {
    return "zelvo-config " + ProgramVersion::Text();
}

int RunEncoderMode(const std::string& arguments) {
    Diagnostics diagnostics;
    // Set before the coding starts, so that its traces are already covered by this level.
    diagnostics.SetDebugLevel(1);
    const EncodeOutcome outcome = EncodeFirmwareImage(arguments);
    if (!outcome.message.empty()) {
        std::fprintf(stderr, "zelvo-config: %s\n", outcome.message.c_str());
    }
    // A missing file name ends with 2, to tell it from a coding that failed, which leaves the
    // switch and ends with 1.
    switch (outcome.result) {
        case EncodeResult::Written:
            return 0;
        case EncodeResult::NoFileName:
            return 2;
        case EncodeResult::Failed:
            break;
    }
    return 1;
}

}  // namespace zelvo
