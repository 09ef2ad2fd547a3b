#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devicelink/board_identity.h"
#include "settings/form_setting_controls.h"
#include "settings/profile_bank.h"
#include "settings/profile_file_format.h"
#include "shell/cli/settings_text.h"

namespace zelvo::cli {

// Where `dump`, `apply` and `diff` take their sets from.

// The name that stands for standard input.
inline constexpr const char* kStandardInputName = "-";

// The sets the bank holds as a save packs them: Set #1 alone for a single-set board, else all
// seven.
std::vector<NumberedSet> BankSets(ProfileBank& bank, const BoardIdentity& board);

// The sets a read of the board left in the bank, as `dump`, `apply` and `diff` take them: Set #1
// with the servo unit the board stores (`storedServoUnit`), not the degrees the window's start-up
// read switches to.
std::vector<NumberedSet> BoardSets(ProfileBank& bank, const BoardIdentity& board,
                                   uint16_t storedServoUnit);

// Loads `sets` (the board's sets `before` with a text's changes) into the bank through the
// controls, as a profile file's records are loaded, and checks that the bank, packed as a write
// packs it, keeps every value as given (CheckSettingsLand). False, with `error` naming the line or
// set, when one would not land: the bank then holds the loaded sets, and nothing may be written.
bool LoadSetsIfAllLand(const SettingsText& text, const std::vector<NumberedSet>& before,
                       const std::vector<NumberedSet>& sets, FormSettingControls& controls,
                       const BoardIdentity& board, std::string* error);

// A profile file's sets: all seven of an all-sets file (Set #1 alone when its header names a
// single-set board), the one set of a one-set file under the number its record keeps.
struct FileSets {
    ParsedProfileFile file;
    BoardIdentity board;  // the board the header names
    std::vector<NumberedSet> sets;
};

// `bytes` as a profile file: nothing when they are no profile file at all (no "VX" header);
// otherwise the file, or `error` saying why it cannot be used (unknown type, records missing).
std::optional<FileSets> ProfileFileSets(const std::vector<uint8_t>& bytes, const std::string& name,
                                        std::string* error, bool* isProfileFile);

// The whole of the file `name` (standard input for "-"); nothing after setting `error` to why.
std::optional<std::vector<uint8_t>> ReadWholeInput(const std::string& name, std::string* error);

}  // namespace zelvo::cli
