#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devicelink/board_identity.h"
#include "devicelink/device_link.h"
#include "firmware/settings_block.h"
#include "settings/profile_bank.h"
#include "settings/setting_controls.h"

namespace zelvo {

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

// The settings area of the board's model; none for the boards the settings transfer does not
// serve (also when no board is known).
std::optional<SettingsArea> SettingsAreaOf(const BoardIdentity& board);

// Whether the board's firmware keeps blocks of its own in the area's chain ('R', 'C'..'F': its
// checksums among them), so that an erased area gets a new chain only from a firmware update; on
// the other boards a settings write starts one itself.
bool FirmwareOwnsChain(const SettingsArea& area);
// Whether a settings write can place the sets in `image` (the area as read from the board): it
// has the chain's head, or the write may start a chain of its own.
bool AreaTakesSets(std::span<const uint8_t> image, const SettingsArea& area);

// What a backup keeps of a board, and so how a restore puts it back.
enum class BackupAreaKind {
    // The settings area ('R', 'C'..'F', 'U', 'B', 'I'): written back as the settings write does.
    Settings,
    // The area the checksum store rewrites on 'A' and L boards (ChecksumAreaWriteBackFor): erased
    // and written back as that store does. On L boards it spans both info-block pages.
    Checksums,
    // The page of a family U board that holds the radio binding: one erase in update mode, then
    // the block write.
    Binding,
};

struct BackupArea {
    BackupAreaKind kind = BackupAreaKind::Settings;
    uint32_t address = 0;
    size_t size = 0;
};

// The area a backup before a write, Total Clear, restore or firmware update keeps: the settings
// area, or on 'A' and L boards the checksum area their update erases and rewrites. None when no
// board is known.
std::optional<BackupArea> BackupAreaOf(const BoardIdentity& board);
// The binding page of a family U board; none on other boards.
std::optional<BackupArea> BindingAreaOf(const BoardIdentity& board);
// Every area a backup of this board may hold and a restore can write back.
std::vector<BackupArea> RestorableAreasOf(const BoardIdentity& board);
// Reads `where` into `bytes` (where.size of them); a settings area as the settings read does.
bool ReadBackupArea(DeviceLink& link, const BackupArea& where, std::span<uint8_t> bytes);

// Reads the area into `area` (area.size bytes) as the settings read does: 'U', 'B' and 'I' boards
// see their prelude read first.
bool ReadSettingsArea(DeviceLink& link, const SettingsArea& settingsArea, std::span<uint8_t> area);

// Where the seven records start in an image read from the board (a buffer of
// kSettingsAreaBytes), or none when the image holds no profiles.
std::optional<size_t> FindAreaRecords(std::span<const uint8_t> image);
// Takes the board block into `block` when the image has one that lies wholly inside the buffer.
void TakeAreaBoardBlock(std::span<const uint8_t> image, BoardSettingsBlock& block);
// Set #1's record in an area's bytes, found as the settings read finds the records; none when the
// area holds no profiles.
std::optional<ProfileSet> AreaFirstSet(std::span<const uint8_t> area);
// The sets an area's bytes give, loaded into `bank` as the settings read loads them: the records
// the area holds (the defaults when it holds none) and its board block. True when it held
// profiles.
bool LoadAreaSets(std::span<const uint8_t> area, ProfileBank& bank, SettingControls& controls);

// What control 9103 shows: the 8-bit view of the first 22 characters of the serial number.
std::string IdentityText(const BoardIdentity& board);

}  // namespace zelvo
