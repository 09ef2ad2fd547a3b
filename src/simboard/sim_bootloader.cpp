/*
 * Decides whether the simulated board's application runs, and hides it from reads when it does
 * not. Flash operations that overlap the application area only set a flag; the next Restarted call
 * checks the checksum and stores the verdict, so the old verdict holds while an upload is in
 * progress. MaskRead then applies that verdict to read-back data. The rules chosen from the board
 * family at construction say which bytes are summed and where the stored checksum lies.
 */
#include "simboard/sim_bootloader.h"

#include <algorithm>
#include <optional>

#include "devicelink/protocol.h"
#include "firmware/board_family.h"
#include "firmware/checksums.h"
#include "firmware/markers.h"
#include "firmware/settings_block.h"
#include "firmware/upload_layout.h"
#include "platform/byte_order.h"

namespace zelvo::sim {

Bootloader::Rules Bootloader::RulesFor(const BoardPreset& preset) {
    const BoardIdentity board = PresetIdentity(preset);
    // The loader guards the same stretch of flash the tool's uploads must stay inside.
    const ApplicationArea area = ApplicationLayoutFor(board).area;
    switch (BoardFamilyOf(board)) {
        case BoardFamily::R:
            return {.areaBegin = area.begin,
                    .areaEnd = area.end,
                    .partBeforeMarker = kVersionBlockOffset,
                    .partPastEndMarker = 4,
                    .swappedWords = true};
        case BoardFamily::U:
            return {.areaBegin = area.begin,
                    .areaEnd = area.end,
                    .startMarkFirst = true,
                    .partBeforeMarker = 2,
                    .partPastEndMarker = 2,
                    .checksumInSettings = false};
        case BoardFamily::L:
            // Family L has two layouts, so the choice is made below by layout kind. Fields left
            // out of these initialisers keep their defaults, such as a checksum kept in the
            // settings area.
            break;
    }
    if (ApplicationLayoutFor(board).kind == UploadLayoutKind::A) {
        return {.areaBegin = area.begin,
                .areaEnd = area.end,
                .partBeforeMarker = kVersionBlockOffset,
                .partPastEndMarker = 4};
    }
    return {.areaBegin = area.begin,
            .areaEnd = area.end,
            .partBeforeMarker = 8,
            .partPastEndMarker = 4};
}

Bootloader::Bootloader(const BoardPreset& preset)
    : rules_(RulesFor(preset)), settingsAddress_(preset.memory.settingsAddress) {}

void Bootloader::FlashChanged(uint32_t address, uint32_t count) {
    // The sum is 64-bit so it cannot wrap, and a count of 0 is taken as 1. For an area starting at
    // 0x1000, a change of 1 byte at 0x0FFF ends at 0x1000 and does not count; 2 bytes do.
    const uint64_t end = static_cast<uint64_t>(address) + std::max<uint32_t>(count, 1);
    if (address < rules_.areaEnd && end > rules_.areaBegin) {
        changed_ = true;
    }
}

void Bootloader::Restarted(const Memory& memory) {
    if (changed_) {
        runs_ = ApplicationChecks(memory);
        changed_ = false;
    }
}

void Bootloader::MaskRead(uint32_t address, std::vector<uint8_t>& bytes) const {
    if (runs_) {
        return;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Tested byte by byte, so a read across the border is masked only inside: with the area at
        // 0x1000, 4 bytes from 0x0FFE keep the first two.
        const uint64_t at = static_cast<uint64_t>(address) + i;
        if (at >= rules_.areaBegin && at < rules_.areaEnd) {
            bytes[i] = 0xFF;
        }
    }
}

bool Bootloader::ApplicationChecks(const Memory& memory) const {
    // A copy, so the slot can be zeroed below without touching the board. Marker positions are
    // offsets into it, not flash addresses.
    std::vector<uint8_t> area =
        memory.ReadFlash(rules_.areaBegin, rules_.areaEnd - rules_.areaBegin);
    std::optional<size_t> marker;
    if (rules_.startMarkFirst) {
        marker = FindMarker(area, APP_START_MARK);
    }
    if (!marker) {
        marker = FindMarker(area, VERSION_MARK);
    }
    const std::optional<size_t> endMarker = FindMarker(area, APP_END_MARK);
    // The last test keeps partStart from wrapping below 0, as with a marker at 1 and 2 bytes
    // wanted before it.
    if (!marker || !endMarker || *marker < rules_.partBeforeMarker) {
        return false;
    }
    const size_t partStart = *marker - rules_.partBeforeMarker;
    const size_t partEnd = *endMarker + rules_.partPastEndMarker;

    uint16_t stored = 0;
    if (rules_.checksumInSettings) {
        const std::vector<uint8_t> settings =
            memory.ReadFlash(settingsAddress_, static_cast<uint32_t>(kSettingsAreaBytes));
        const std::optional<size_t> value =
            FindSettingsBlock(settings, ProfileImage::kTagAppChecksum).data;
        // A missing or cut-off checksum fails the check.
        if (!value || *value + 2 > settings.size()) {
            return false;
        }
        stored = GetLe16(settings, *value);
    } else {
        // The checksum was taken before it was put into its slot, with the slot still 0.
        const size_t page =
            (rules_.areaBegin + partStart) / kFlashPageBytes * kFlashPageBytes - rules_.areaBegin;
        // The page is rounded down as a flash address, then made relative again: with the area at
        // 0x1000 and partStart 0x250, 0x1250 rounds to 0x1200, giving page 0x200 and slot 0x20A.
        const size_t slot = page + kFamilyUChecksumOffset;
        if (slot + 2 > area.size()) {
            return false;
        }
        // Read before the slot is zeroed, or the stored value would be lost.
        stored = GetLe16(area, slot);
        area[slot] = 0;
        area[slot + 1] = 0;
    }
    const uint16_t sum = rules_.swappedWords ? SwappedWordSum16(area, partStart, partEnd)
                                             : WordSum16(area, partStart, partEnd);
    return sum == stored;
}

}  // namespace zelvo::sim
