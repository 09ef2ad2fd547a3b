#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "firmware/board_family.h"
#include "firmware/firmware_image.h"

namespace zelvo {

// Builds a FirmwareImage from a 32-bit ELF executable for family R (big-endian, AVR32) or L
// (little-endian, ARM or CompactRISC). The loadable program headers from the first one on are
// taken as one contiguous run starting at the first header's file offset; family L places it at
// the first header's physical address. Fails for another type or machine, for family U, and when
// the ELF header or the first program header lies outside `file`. Bytes that would come from
// beyond the file or land beyond the buffer are left 0.
std::optional<FirmwareImage> LoadElfImage(std::span<const uint8_t> file, BoardFamily family);

}  // namespace zelvo
