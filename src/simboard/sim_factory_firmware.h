#pragma once

#include <cstdint>

#include "firmware/board_family.h"
#include "firmware/upload_layout.h"
#include "simboard/sim_memory.h"
#include "simboard/sim_presets.h"

namespace zelvo::sim {

// The firmware a simulated board leaves the factory with. It is older than every image the
// program carries, so a fresh board asks for an update, and once updated it reads as current.
struct FactoryVersion {
    uint16_t versionWord = 0;
    uint16_t build = 0;
};
// Family R boards read this as 2.5.7.
inline constexpr FactoryVersion kFactoryVersionR = {0x0005, 7};
// Family U boards keep only the minor number in the word; with the presets' hardware digits and
// variants they read as 1.0.9.
inline constexpr FactoryVersion kFactoryVersionU = {0x0003, 9};

// Where the factory firmware's parts lie: the same places the program's images use, so an update
// replaces them exactly.
inline constexpr uint32_t kFactoryBootStartR = 0x80002000;
inline constexpr uint32_t kFactoryAppStartR = kApplicationAddressR;
inline constexpr uint32_t kFactoryVersionBlockR = kApplicationAddressR + kVersionBlockOffset;
inline constexpr uint32_t kFactoryAppEndMarkR = 0x80007800;
inline constexpr uint32_t kFactoryInfoBlockR = 0x80002100;
inline constexpr uint32_t kFactoryBootEndMarkR = 0x80002400;
inline constexpr uint32_t kFactoryAppStartU = kApplicationAddressU;
inline constexpr uint32_t kFactoryChecksumSlotU = kApplicationAddressU + kFamilyUChecksumOffset;
inline constexpr uint32_t kFactoryVersionBlockU = 0x2010;
inline constexpr uint32_t kFactoryInfoBlockU = 0x2100;
inline constexpr uint32_t kFactoryAppEndMarkU = 0x2400;

// Puts into `memory` what a board of `preset` holds fresh from the factory:
// - family R ('R', 'C'..'F'): bootloader info block with the preset's serial number, application
//   with its version block, and the settings area as the application upload's checksum store
//   leaves it (the 24-byte default start, tag 1 first, with the application checksum in tag 2);
// - family U ('U', 'B', 'I'): application with its version block and its checksum in the image,
//   settings area erased;
// - every other board (family L): no firmware the program can read a version of, and the chain
//   its firmware keeps in the settings area: head, an application checksum not set yet, end.
// No board leaves the factory with profiles.
void InstallFactoryFirmware(const BoardPreset& preset, Memory& memory);

// A family L board whose settings area was erased (its info block deleted) writes its chain
// there again when it starts, while its LEDs blink; the upload that follows finds the checksum
// block in it. Other boards leave an erased area as it is.
void RebuildSettingsChain(const BoardPreset& preset, Memory& memory);

// The application checksum the factory firmware of `preset` carries (0 for other families).
uint16_t FactoryApplicationChecksum(const BoardPreset& preset);

}  // namespace zelvo::sim
