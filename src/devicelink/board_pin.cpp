#include "devicelink/board_pin.h"

#include <algorithm>

namespace zelvo {

BoardPin BoardPin::Of(const BoardIdentity& board) {
    BoardPin pin;
    pin.vendorId = board.VendorId;
    pin.productId = board.ProductId;
    pin.serialNumber = board.SerialNumber;
    return pin;
}

bool BoardPin::Matches(const BoardIdentity& board) const {
    // Only the characters up to the terminator count: the rest of a buffer is not the serial. A
    // serial without one fills the buffer, whose size is odd.
    const size_t bytes = std::min(2 * (Utf16Length(serialNumber) + 1), serialNumber.size());
    return vendorId == board.VendorId && productId == board.ProductId &&
           std::equal(serialNumber.begin(), serialNumber.begin() + bytes,
                      board.SerialNumber.begin());
}

}  // namespace zelvo
