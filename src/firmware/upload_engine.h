#pragma once

#include <cstdint>
#include <string>

#include "firmware/board_routines.h"
#include "firmware/firmware_image.h"
#include "firmware/upgrade_context.h"

namespace zelvo {

// Uploads the application part of `image` with the layout of the board's type, leaves the
// checksum where the board's firmware looks for it, and brings the board back. The only flag
// read is UPG_RESTART. False without touching the board when the image has no part the layout
// accepts or its upload would reach outside the board's application area; false before the first
// erase when the board does not switch into programming; false as well after any refused erase,
// write or commit, or a failed checksum store (the board is still told to leave programming),
// when the board does not leave programming, or when it does not come back from the restart.
// Each failure is noted in the context with what it left the board doing. On family U boards the
// image receives the checksum (taken with its slot 0) and a delayed restart is set. The title is
// not shown.
bool UploadApplication(UpgradeContext& context, const std::string& title, FirmwareImage& image,
                       uint32_t flags);

// Uploads the bootloader part (families R and L) with its checksum in the tag-12 block. The
// caller has already rewritten the image's InfoBlock. False without touching the board when the
// image has no BOOT_END_MARK; false, with the failure noted, when the board does not switch into
// programming, a step of the upload fails or the board does not leave programming.
bool UploadBootloader(UpgradeContext& context, const std::string& title,
                      const FirmwareImage& image);

// MEM_RESTART; true when it was sent.
bool RestartBoard(DeviceLink& link);

// Control word that 'V' boards (and boards with 0x7F as serial character 1) need once their
// bootloader has changed; it also finishes the conversion of a 'W' board into a 'V' board.
inline constexpr uint32_t kControlBootloaderChanged = 0x00200002;

// "\nCode size %d KB is bigger than allowed size %d KB" (caption "Upgrade"), both sizes in KB
// rounded up.
void ShowCodeSizeMessage(Prompts& prompts, size_t codeBytes, size_t allowedBytes);
uint32_t KilobytesRoundedUp(size_t bytes);

}  // namespace zelvo
