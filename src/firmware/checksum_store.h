#pragma once

#include <cstdint>
#include <span>

#include "devicelink/device_link.h"
#include "firmware/settings_block.h"
#include "firmware/upgrade_context.h"
#include "firmware/upload_layout.h"

namespace zelvo {

// How a 2048-byte checksum area goes back to the board: erased in `erasePages` pages of 512
// bytes (or one erase), then in groups of `groupBytes`, each loaded into the write buffer at
// `buffer` as 8-byte pieces and committed to its place.
struct ChecksumAreaWriteBack {
    uint32_t erasePages;
    uint32_t groupBytes;
    uint32_t buffer;
};

// The application checksum store's write-back of layouts R, A and L.
ChecksumAreaWriteBack ChecksumAreaWriteBackFor(UploadLayoutKind kind);

// Erases the area at `area`, writes `bytes` (kSettingsAreaBytes of them) back and reads the area
// again: true only when the board holds exactly `bytes`. The board must be in its programming
// mode. Every command goes out whatever the one before answered, as the boards expect the whole
// sequence; the read-back decides.
bool WriteChecksumAreaChecked(DeviceLink& link, uint32_t area, std::span<const uint8_t> bytes,
                              const ChecksumAreaWriteBack& how);

// Puts the application checksum into the tag-2 block of the board's settings area (layouts R, A
// and L). True only when the area was read, has a tag-2 block, and reads back as written. With the
// context's areaBefore for this area, the block is put into those bytes instead of the board's.
bool StoreApplicationChecksum(UpgradeContext& context, UploadLayoutKind kind, uint32_t area,
                              uint16_t checksum);

// Puts the bootloader checksum into the tag-12 block, appending the block at the end of the
// chain when there is none. True when the area was read and, if anything changed, reads back as
// written.
bool StoreBootloaderChecksum(UpgradeContext& context, const BootloaderLayout& layout,
                             uint16_t checksum);

}  // namespace zelvo
