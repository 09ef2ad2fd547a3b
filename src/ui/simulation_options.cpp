#include "ui/simulation_options.h"

#include <string_view>

namespace zelvo {

std::optional<SimulationOptions> ParseSimulationOptions(int argc, const char* const* argv,
                                                        std::string* error) {
    SimulationOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string* target = nullptr;
        if (argument == "--simulate") {
            target = &options.preset;
        } else if (argument == "--sim-state") {
            target = &options.stateFile;
        } else if (argument == "--sim-messages") {
            target = &options.messagesFile;
        } else {
            continue;
        }
        if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
            *error = std::string(argument) + " needs a value";
            return std::nullopt;
        }
        *target = argv[++i];
    }
    if (options.preset.empty() && (!options.stateFile.empty() || !options.messagesFile.empty())) {
        *error = "--sim-state and --sim-messages need --simulate";
        return std::nullopt;
    }
    return options;
}

}  // namespace zelvo
