#pragma once

#include <vector>

#include "devicelink/board_identity.h"
#include "platform/hid_backend.h"

namespace zelvo {

// Every accepted board present, in enumeration order, each with the identity discovery would
// record for it (the exchange tag is left at 0). Discovery itself stops at the first one.
std::vector<BoardIdentity> ListBoards(HidBackend& backend);

}  // namespace zelvo
