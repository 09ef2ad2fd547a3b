#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/hid_backend.h"
#include "simboard/sim_board.h"
#include "ui/simulation_options.h"

namespace zelvo {

// The HID services the window runs on: the real devices, or one simulated board.
struct ConfigHid {
    std::unique_ptr<HidBackend> backend;
    sim::Board* simBoard = nullptr;
    std::string stateFile;

    // Keeps the simulated board's state for the next run, when a state file was named.
    bool SaveState(std::string* error) const;
};

// Nothing, with `error` set, for an unknown preset or a state or message file that cannot be
// read. The simulated board runs on `clock`, so its restarts take the time they take.
std::optional<ConfigHid> MakeConfigHid(const SimulationOptions& options, Clock& clock,
                                       std::string* error);

}  // namespace zelvo
