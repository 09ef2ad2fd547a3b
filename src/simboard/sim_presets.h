#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devicelink/board_identity.h"
#include "simboard/sim_memory.h"

namespace zelvo::sim {

// What a simulated board shows on the bus and how its memory is laid out.
struct BoardPreset {
    std::string name;
    std::string description;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
    // 8-bit characters; each goes out as one UTF-16LE character.
    std::string serial;
    uint16_t inputReportLength = 0;
    uint16_t outputReportLength = 0;
    // Old boards answer commands with an input report instead of string 244.
    bool answersByInputReport = false;
    MemoryMap memory;
    // How long a restart keeps the board off the bus.
    uint32_t restartOffBusMs = 800;
};

const std::vector<BoardPreset>& BoardPresets();
// The identity the program reads from a board of `preset`: ids, version and serial number (the
// program's own rules then tell its type and family); no path or report lengths.
BoardIdentity PresetIdentity(const BoardPreset& preset);
// nullptr when there is no preset of that name.
const BoardPreset* FindBoardPreset(std::string_view name);
// The boards "U,R" names, one preset per name in the order they are attached; a preset named
// more than once gives each of its boards a serial number of its own. Nothing, with `error` set,
// for an empty name or one that is no preset.
std::optional<std::vector<BoardPreset>> BoardPresetList(std::string_view names, std::string* error);
// "R, C, U, ..." for messages.
std::string BoardPresetNames();
// One line per preset, "<indent>name  description", names in a column: for help texts.
std::string BoardPresetTable(std::string_view indent);

}  // namespace zelvo::sim
