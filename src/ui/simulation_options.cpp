#include "ui/simulation_options.h"

#include <charconv>
#include <string_view>

namespace zelvo {

namespace {

// Latencies and report numbers are plain decimal numbers.
bool ParseNumber(std::string_view text, uint32_t* number) {
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, *number);
    return failure == std::errc() && stop == end;
}

}  // namespace

std::optional<SimulationOptions> ParseSimulationOptions(int argc, const char* const* argv,
                                                        std::string* error) {
    SimulationOptions options;
    std::string latency;
    std::string unplug;
    std::string stateFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string* target = nullptr;
        if (argument == "--simulate") {
            target = &options.preset;
        } else if (argument == "--sim-state") {
            target = &stateFile;
        } else if (argument == "--sim-messages") {
            target = &options.messagesFile;
        } else if (argument == "--sim-latency") {
            target = &latency;
        } else if (argument == "--sim-unplug") {
            target = &unplug;
        } else if (argument == "--sim-real-time") {
            options.realTime = true;
            continue;
        } else {
            continue;
        }
        if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
            *error = std::string(argument) + " needs a value";
            return std::nullopt;
        }
        *target = argv[++i];
        if (target == &stateFile) {
            options.stateFiles.push_back(stateFile);
        }
    }
    if (!latency.empty() && !ParseNumber(latency, &options.latencyMs)) {
        *error = "--sim-latency needs a number of milliseconds, not \"" + latency + "\"";
        return std::nullopt;
    }
    if (!unplug.empty() &&
        (!ParseNumber(unplug, &options.unplugBeforeReport) || options.unplugBeforeReport == 0)) {
        *error = "--sim-unplug needs a report number from 1 on, not \"" + unplug + "\"";
        return std::nullopt;
    }
    if (options.preset.empty() && (!options.stateFiles.empty() || !options.messagesFile.empty())) {
        *error = "--sim-state and --sim-messages need --simulate";
        return std::nullopt;
    }
    if (options.preset.empty() && (!latency.empty() || !unplug.empty() || options.realTime)) {
        *error = "--sim-latency, --sim-unplug and --sim-real-time need --simulate";
        return std::nullopt;
    }
    return options;
}

}  // namespace zelvo
