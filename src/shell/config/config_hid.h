#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/hid_backend.h"
#include "simboard/sim_board.h"
#include "simboard/sim_state_store.h"
#include "ui/simulation_options.h"

namespace zelvo {

// The HID services the window runs on: the real devices, or a simulated bus with its boards (or
// none, for "--simulate none").
struct ConfigHid {
    std::unique_ptr<HidBackend> backend;
    std::vector<sim::Board*> simBoards;
    // The simulated boards' state files, locked for the program's whole run.
    std::vector<std::unique_ptr<sim::BoardStateStore>> stateStores;

    // Keeps the simulated boards' states for the next run, when state files were named; a board
    // whose cable "--sim-unplug" pulled is kept as it will be once plugged in again.
    bool SaveState(std::string* error) const;
};

// Nothing, with `error` set, for an unknown preset, board options with "--simulate none", state
// files that are not one for each board, a state file that another program holds ("simulated board
// busy", after waiting on `clock`) or that cannot be read, or a message file that cannot be read.
// The simulated board runs on `clock`, so its restarts take the time they take. The fault and
// message options hold for every board.
std::optional<ConfigHid> MakeConfigHid(const SimulationOptions& options, Clock& clock,
                                       std::string* error);

}  // namespace zelvo
