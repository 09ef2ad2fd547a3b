#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "form/setting_code.h"
#include "settings/profile_set.h"
#include "settings/setting_slots.h"

namespace zelvo {

struct BoardIdentity;

// One set's values exactly as the board stores them, one 16-bit slot per setting.
using SettingSlots = std::array<uint16_t, kSettingSlotCount>;

// The 208 bytes the board keeps beside the profiles. Opaque to the tool.
inline constexpr size_t kBoardSettingsBlockSize = 208;
using BoardSettingsBlock = std::array<uint8_t, kBoardSettingsBlockSize>;

inline constexpr int kProfileSetCount = 7;

// The parachute profile that Set #1 always is.
inline constexpr int16_t kParachuteDeviceId = -3;       // "Any (Uses servo control only)"
inline constexpr uint16_t kParachuteControlMethod = 3;  // "Servo:CH2"
inline constexpr uint16_t kParachuteControlMode = 104;  // "Parachute Kit: ..."

// The seven profiles as the program holds them. One object for the whole program.
struct ProfileBank {
    std::array<SettingSlots, kProfileSetCount> slots{};
    // Each set's stored form; the pack fills it, and bytes 0-1 hold the set number from the moment
    // the set's page is prepared.
    std::array<ProfileSet, kProfileSetCount> records{};
    BoardSettingsBlock boardBlock{};
    // The set the tab strip shows; the main window shows set 0.
    int shownSet = 0;
};

// The bank's part of preparing a set's page: bytes 0-1 of the set's record become set + 1.
void ResetProfileRecord(ProfileBank& bank, int set);

// 'U', 'B' and 'I' boards store Set #1 alone.
bool IsSingleSetBoard(const BoardIdentity& board);

// What a board without a profile block, or a failed read, gives: seven zero records whose device
// is "- Not Selected -" (-1).
std::vector<uint8_t> DefaultProfileRecords();

}  // namespace zelvo
