#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// The options that run the window against a simulated board instead of the HID devices.
struct SimulationOptions {
    // Empty: the real HID devices. "U,R": a board of each preset, attached in that order.
    std::string preset;
    // One for each board, in the order of `preset` ("--sim-state" given once for each): loaded
    // before the run when it exists, saved after it, locked against other programs between.
    std::vector<std::string> stateFiles;
    // Its bytes become the board's message text.
    std::string messagesFile;
    // Every report and string transfer to the board takes this long.
    uint32_t latencyMs = 0;
    // The board's cable is pulled right before its Nth report (counted from 1; 0: never).
    uint32_t unplugBeforeReport = 0;
    // The board acknowledges its Nth memory write data report but does not store it (0: never).
    uint32_t droppedWriteReport = 0;
    // The board is attached but refuses every open (no access rights).
    bool noAccess = false;
    // Asked for by "--sim-real-time"; the window runs on the real clock in any case, so this only
    // keeps the options of both programs alike.
    bool realTime = false;
};

// "--simulate none": a simulated bus without a board on it.
inline constexpr std::string_view kNoSimulatedBoard = "none";

// How an argument stands among the simulation options.
enum class SimulationOptionKind {
    None,       // not a simulation option
    Flag,       // a simulation option alone
    WithValue,  // a simulation option followed by its value
};
SimulationOptionKind KindOfSimulationOption(std::string_view argument);

// Reads "--simulate PRESET[,PRESET...]", "--sim-state FILE" (once per board), "--sim-messages
// FILE", "--sim-latency MS", "--sim-unplug N", "--sim-drop-write N", "--sim-no-access" and
// "--sim-real-time" from the program's arguments; other arguments are left to the program.
// Nothing, with `error` set, when an option lacks its value, a latency is not a number of
// milliseconds, a report number is not one from 1 on (a dropped write: not a number), or another
// simulation option is given without "--simulate".
std::optional<SimulationOptions> ParseSimulationOptions(int argc, const char* const* argv,
                                                        std::string* error);

}  // namespace zelvo
