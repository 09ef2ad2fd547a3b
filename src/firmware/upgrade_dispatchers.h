#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "firmware/firmware_image.h"
#include "firmware/upgrade_context.h"
#include "firmware/upgrade_request.h"

namespace zelvo {

// The program an Intel-HEX image gives the family U upload: a zero-filled buffer of
// kFamilyUProgramBytes with the length capped at that; `converted` is the highest address the
// text wrote, before the cap.
FirmwareImage HexUploadImage(std::span<const uint8_t> text, const Diagnostics& diagnostics,
                             uint32_t& converted);

// The image the update of `board` uploads, loaded as its dispatcher loads it, without messages;
// none when there is none or it does not load.
std::optional<FirmwareImage> LoadUploadImage(UpgradeContext& context, const BoardIdentity& board);

// The dispatchers load the request's image and run its steps in order: delete the info block,
// upload the application, rewrite the InfoBlock and upload the bootloader (after the user agrees),
// restart. A step that fails ends the request and notes in the context what it left the board
// doing. Each answers the result of the last step that ran; false when the request's source is
// not the one it takes or the image does not load (nothing is shown then).

// Family R: the ELF file of the request (source 3).
bool UpgradeElfBigEndian(UpgradeContext& context, const UpgradeRequest& request);
// Family U: the Intel-HEX image of the request's resource id (source 2).
bool UpgradeHex(UpgradeContext& context, const UpgradeRequest& request);
// Family L (type 'A' included): the ELF file of the request (source 3).
bool UpgradeElfLittleEndian(UpgradeContext& context, const UpgradeRequest& request);

// Asks "Delete info block?" and, on Yes, erases the board's info block pages (restarting the
// board with UPG_RESTART). True when the user declines; else whether the board took the switch
// into programming and both erases.
bool DeleteInfoBlock(UpgradeContext& context, const UpgradeRequest& request);

}  // namespace zelvo
