#pragma once

#include <cstdint>
#include <span>

#include "firmware/settings_block.h"
#include "firmware/upgrade_context.h"
#include "firmware/upload_layout.h"

namespace zelvo {

// Puts the application checksum into the tag-2 block of the board's settings area (layouts R, A
// and L). True when the area was read and, if it has a tag-2 block, written back whole.
bool StoreApplicationChecksum(UpgradeContext& context, UploadLayoutKind kind, uint32_t area,
                              uint16_t checksum);

// Puts the bootloader checksum into the tag-12 block, appending the block at the end of the
// chain when there is none. True when the area was read and, if anything changed, written back.
bool StoreBootloaderChecksum(UpgradeContext& context, const BootloaderLayout& layout,
                             uint16_t checksum);

}  // namespace zelvo
