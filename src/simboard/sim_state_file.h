#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "simboard/sim_board.h"

namespace zelvo::sim {

// The file's layout: the magic "ZSIM", the format word, then the preset name behind its length
// byte. Format 1 files end without the loader's verdict; they are saved again in format 2.
namespace state_file {
inline constexpr char kMagic[4] = {'Z', 'S', 'I', 'M'};
inline constexpr size_t kFormatOffset = sizeof kMagic;
inline constexpr size_t kNameLengthOffset = kFormatOffset + 2;
inline constexpr uint16_t kFormat = 2;
inline constexpr uint16_t kFormatWithoutVerdict = 1;
// The verdict byte's bits.
inline constexpr uint8_t kVerdictRuns = 0x01;
inline constexpr uint8_t kVerdictChanged = 0x02;
}  // namespace state_file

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
