#pragma once

#include <array>
#include <cstdint>

#include "devicelink/board_identity.h"

namespace zelvo {

// The board an operation started with, as the bus tells boards apart: vendor and product id and
// the serial number. While the link is pinned to it, every re-detect and every wait for a
// restarting board takes this board only; any other board on the bus is passed over.
struct BoardPin {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::array<uint8_t, BoardIdentity::kSerialBufferBytes> serialNumber{};

    static BoardPin Of(const BoardIdentity& board);
    bool Matches(const BoardIdentity& board) const;
};

}  // namespace zelvo
