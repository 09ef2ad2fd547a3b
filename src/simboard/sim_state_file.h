#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "simboard/sim_board.h"

namespace zelvo::sim {

// A board's lasting state (flash, RAM, update mode, pin memory, pending message text, the
// loader's verdict on the application) in a small binary file, so that several runs of a program
// can work on one simulated board. Faults, records and the bus state are not kept. The file is
// replaced whole or not at all.
bool SaveBoardState(const Board& board, const std::filesystem::path& file, std::string* error);
// The bytes SaveBoardState writes.
std::vector<uint8_t> BoardStateBytes(const Board& board);
// The file must come from a board of the same preset; on failure the board is unchanged. A file
// that cannot be read gives "Cannot read <path>: <reason>".
bool LoadBoardState(Board& board, const std::filesystem::path& file, std::string* error);
// The same from the file's bytes; `source` names them in the error text.
bool LoadBoardState(Board& board, std::span<const uint8_t> bytes, const std::string& source,
                    std::string* error);

}  // namespace zelvo::sim
