#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/hid_backend.h"
#include "simboard/sim_board.h"
#include "simboard/sim_state_store.h"
#include "ui/simulation_options.h"

namespace zelvo {

// The HID services the window runs on: the real devices, or a simulated bus with one board (or
// none, for "--simulate none").
struct ConfigHid {
    std::unique_ptr<HidBackend> backend;
    sim::Board* simBoard = nullptr;
    // The simulated board's state file, locked for the program's whole run.
    std::unique_ptr<sim::BoardStateStore> stateStore;

    // Keeps the simulated board's state for the next run, when a state file was named; a board
    // whose cable "--sim-unplug" pulled is kept as it will be once plugged in again.
    bool SaveState(std::string* error) const;
};

// Nothing, with `error` set, for an unknown preset, board options with "--simulate none", a
// state file that another program holds ("simulated board busy", after waiting on `clock`) or
// that cannot be read, or a message file that cannot be read. The simulated board runs on
// `clock`, so its restarts take the time they take.
std::optional<ConfigHid> MakeConfigHid(const SimulationOptions& options, Clock& clock,
                                       std::string* error);

}  // namespace zelvo
