#pragma once

#include "firmware/upgrade_context.h"

namespace zelvo {

// Before the update touches the board: false when the image it would upload reaches outside the
// board's application area (into its loader, its settings or, on family U, its radio binding
// page). The message names the image's end and the area's limits (caption "Upgrade"), and the
// failure is noted. An image that does not load is left to the update, which fails on it.
bool ImageFitsBoard(UpgradeContext& context);

// After an update that went through: waits for the board to come back and checks that it runs
// the image. Families R and U must report the image's version from their version block (the same
// version word and build); family L boards, whose version address is not known, must read back
// the application part as it was uploaded (their loader answers reads of an application it
// refuses with erased bytes). False, with what the board is doing noted, otherwise.
bool VerifyUpdatedBoard(UpgradeContext& context);

}  // namespace zelvo
