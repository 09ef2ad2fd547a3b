#pragma once

#include <cstdint>
#include <span>

#include "firmware/upgrade_context.h"
#include "firmware/upload_layout.h"

namespace zelvo {

// Blocks of the settings chain that hold the firmware checksums, one 16-bit value each.
inline constexpr uint16_t kApplicationChecksumTag = 2;
inline constexpr uint16_t kBootloaderChecksumTag = 12;
inline constexpr size_t kDefaultHeadBytes = 24;

// Writes the default start of a family R settings area: tags 1 (value 1), 4 (0x0400) and 2
// (0xFFFF), the end tag, and four bytes outside the chain. `area` holds at least 24 bytes.
void WriteDefaultHead(std::span<uint8_t> area);

// Puts the application checksum into the tag-2 block of the board's settings area (layouts R, A
// and L). True when the area was read and, if it has a tag-2 block, written back whole.
bool StoreApplicationChecksum(UpgradeContext& context, UploadLayoutKind kind, uint32_t area,
                              uint16_t checksum);

// Puts the bootloader checksum into the tag-12 block, appending the block at the end of the
// chain when there is none. True when the area was read and, if anything changed, written back.
bool StoreBootloaderChecksum(UpgradeContext& context, const BootloaderLayout& layout,
                             uint16_t checksum);

}  // namespace zelvo
