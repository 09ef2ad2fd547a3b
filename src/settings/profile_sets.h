#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "settings/profile_bank.h"
#include "settings/setting_controls.h"

namespace zelvo {

struct BoardIdentity;

// Fill the records of the bank from the slots and return them back to back: Set #1 alone (80
// bytes) on a single-set board, Set #1..#7 (560 bytes) on every other board.
std::vector<uint8_t> PackProfileSets(ProfileBank& bank, const BoardIdentity& board);

// Prepare the set's page in the bank and on the controls.
void PrepareProfileSet(ProfileBank& bank, int set, SettingControls& controls);

// Load one 80-byte record into set 0..6 and bring the set's controls up to date. Set #1 always
// becomes the parachute profile, whatever the record holds. False, and nothing changed, when the
// record is shorter than 80 bytes or the set is out of range.
bool LoadProfileSet(ProfileBank& bank, std::span<const uint8_t> record, int set,
                    SettingControls& controls);

// Load seven consecutive records into Set #1..#7. False, and nothing changed, when fewer than 560
// bytes are given.
bool LoadProfileSets(ProfileBank& bank, std::span<const uint8_t> records,
                     SettingControls& controls);

}  // namespace zelvo
