#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "devicelink/board_identity.h"

namespace zelvo {

// Every image is handled in a buffer of this size, whatever the board keeps.
inline constexpr size_t kProfileImageBufferBytes = 2048;

// Where a board keeps its ProfileImage and which blocks the settings transfer writes there.
struct SettingsArea {
    uint32_t address = 0;
    // Bytes read from and written to the board.
    size_t size = 0;
    // Total length of the profile-records block: eight places, or Set #1 alone.
    uint16_t recordsBlockLength = 0;
    // Erase pages of 512 bytes the write clears before it writes.
    uint32_t erasePages = 0;
    // 'R' and 'C'..'F' boards keep the BoardSettingsBlock behind the records.
    bool hasBoardBlock = false;
};

// 'R', 'C'..'F': 2048 bytes at 0x8003F000; 'U', 'B', 'I': 512 bytes at 0x7A00; none for the
// boards the settings transfer does not serve (also when no board is known).
std::optional<SettingsArea> SettingsAreaOf(const BoardIdentity& board);

// What control 9103 shows: the 8-bit view of the first 22 characters of the serial number.
std::string IdentityText(const BoardIdentity& board);

}  // namespace zelvo
