#pragma once

#include <optional>
#include <string>

namespace zelvo {

// The options that run the window against a simulated board instead of the HID devices.
struct SimulationOptions {
    // Empty: the real HID devices.
    std::string preset;
    // Loaded before the run when it exists, saved after it, locked against other programs between.
    std::string stateFile;
    // Its bytes become the board's message text.
    std::string messagesFile;
};

// Reads "--simulate PRESET", "--sim-state FILE" and "--sim-messages FILE" from the program's
// arguments; other arguments are left to the program. Nothing, with `error` set, when an option
// lacks its value or the simulation files are given without "--simulate".
std::optional<SimulationOptions> ParseSimulationOptions(int argc, const char* const* argv,
                                                        std::string* error);

}  // namespace zelvo
