/*
 * Reads the simulation options out of a command line and leaves every other argument alone.
 * KindOfSimulationOption decides whether an argument is such an option and whether a value follows
 * it; ParseSimulationOptions walks the arguments with it, collects the values, and checks numbers
 * and the need for "--simulate" after the walk. The first failed check sets the error text and
 * ends the parse.
 */
#include "ui/simulation_options.h"

#include <charconv>
#include <string_view>

namespace zelvo {

namespace {

// Latencies and report numbers are plain decimal numbers.
bool ParseNumber(std::string_view text, uint32_t* number) {
    // The whole text must be used up: "20" passes, "20ms" stops early and fails. An empty text, a
    // sign, a leading blank or a number beyond 32 bits fails as well.
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, *number);
    return failure == std::errc() && stop == end;
}

constexpr std::string_view kSimulate = "--simulate";
constexpr std::string_view kState = "--sim-state";
constexpr std::string_view kMessages = "--sim-messages";
constexpr std::string_view kLatency = "--sim-latency";
constexpr std::string_view kUnplug = "--sim-unplug";
constexpr std::string_view kDropWrite = "--sim-drop-write";
constexpr std::string_view kNoAccess = "--sim-no-access";
constexpr std::string_view kRealTime = "--sim-real-time";

}  // namespace

// Names must match exactly, so "--sim-latency=5" is not a simulation option here. A new option has
// to be added to this function as well as to the parser below, which skips whatever is None.
SimulationOptionKind KindOfSimulationOption(std::string_view argument) {
    if (argument == kNoAccess || argument == kRealTime) {
        return SimulationOptionKind::Flag;
    }
    if (argument == kSimulate || argument == kState || argument == kMessages ||
        argument == kLatency || argument == kUnplug || argument == kDropWrite) {
        return SimulationOptionKind::WithValue;
    }
    return SimulationOptionKind::None;
}

std::optional<SimulationOptions> ParseSimulationOptions(int argc, const char* const* argv,
                                                        std::string* error) {
    SimulationOptions options;
    std::string latency;
    std::string unplug;
    std::string droppedWrite;
    // The first simulation option other than "--simulate", for the message when that is missing.
    std::string_view firstBoardOption;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const SimulationOptionKind kind = KindOfSimulationOption(argument);
        if (kind == SimulationOptionKind::None) {
            continue;
        }
        if (argument != kSimulate && firstBoardOption.empty()) {
            firstBoardOption = argument;
        }
        if (kind == SimulationOptionKind::Flag) {
            (argument == kNoAccess ? options.noAccess : options.realTime) = true;
            continue;
        }
        // The next argument is taken as the value whatever it looks like, even when it starts with
        // dashes; only an absent or empty one is refused.
        if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
            *error = std::string(argument) + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        // A repeated option overwrites its earlier value, except the state files, which add up in
        // the order given. Numbers are kept as text until the loop ends, so only the last one
        // given is checked.
        if (argument == kSimulate) {
            options.preset = value;
        } else if (argument == kState) {
            options.stateFiles.push_back(value);
        } else if (argument == kMessages) {
            options.messagesFile = value;
        } else if (argument == kLatency) {
            latency = value;
        } else if (argument == kUnplug) {
            unplug = value;
        } else {
            droppedWrite = value;
        }
    }
    if (!latency.empty() && !ParseNumber(latency, &options.latencyMs)) {
        *error = "--sim-latency needs a number of milliseconds, not \"" + latency + "\"";
        return std::nullopt;
    }
    // 0 is refused because in the options it stands for "never". The dropped write below accepts 0
    // with just that meaning.
    if (!unplug.empty() &&
        (!ParseNumber(unplug, &options.unplugBeforeReport) || options.unplugBeforeReport == 0)) {
        *error = "--sim-unplug needs a report number from 1 on, not \"" + unplug + "\"";
        return std::nullopt;
    }
    if (!droppedWrite.empty() && !ParseNumber(droppedWrite, &options.droppedWriteReport)) {
        *error = "--sim-drop-write needs a write number, not \"" + droppedWrite + "\"";
        return std::nullopt;
    }
    // Checked after the loop, since "--simulate" may come after the options that need it. A bad
    // number is therefore reported before a missing preset.
    if (options.preset.empty() && !firstBoardOption.empty()) {
        *error = std::string(firstBoardOption) + " needs --simulate";
        return std::nullopt;
    }
    return options;
}

}  // namespace zelvo
