#pragma once

#include "devicelink/device_link.h"

namespace zelvo {

// The user takes whichever board is attached: when the board the link is pinned to is nowhere on
// the bus and another accepted board is, the link turns to the first such board and is pinned to
// it. True when the link changed boards; an unpinned or armed link is left as it is, since its
// next discovery takes the first board anyway.
bool RebindToAttachedBoard(DeviceLink& link);

}  // namespace zelvo
