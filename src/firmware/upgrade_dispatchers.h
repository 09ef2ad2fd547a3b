#pragma once

#include "firmware/upgrade_context.h"
#include "firmware/upgrade_request.h"

namespace zelvo {

// The dispatchers load the request's image and run its steps in order: delete the info block,
// upload the application, rewrite the InfoBlock and upload the bootloader (after the user agrees),
// restart. Each answers the result of the last step that ran; false when the request's source is
// not the one it takes or the image does not load (nothing is shown then).

// Family R: the ELF file of the request (source 3).
bool UpgradeElfBigEndian(UpgradeContext& context, const UpgradeRequest& request);
// Family U: the Intel-HEX image of the request's resource id (source 2).
bool UpgradeHex(UpgradeContext& context, const UpgradeRequest& request);
// Family L (type 'A' included): the ELF file of the request (source 3).
bool UpgradeElfLittleEndian(UpgradeContext& context, const UpgradeRequest& request);

// Asks "Delete info block?" and, on Yes, erases the board's info block pages (restarting the
// board with UPG_RESTART). True when the user declines; else whether the board took the first
// command.
bool DeleteInfoBlock(UpgradeContext& context, const UpgradeRequest& request);

}  // namespace zelvo
