#pragma once

#include <cstdint>
#include <string>

#include "devicelink/board_identity.h"

namespace zelvo {

// A board whose serial-number string is `serial` (8-bit characters widened to UTF-16LE) and whose
// version number is `version`: what the program's rules see of a board before any exchange.
inline BoardIdentity BoardWithSerial(const std::string& serial, uint16_t version = 0) {
    BoardIdentity board;
    for (size_t i = 0; i < serial.size(); ++i) {
        board.SetSerialChar(i, static_cast<uint8_t>(serial[i]));
    }
    board.VersionNumber = version;
    return board;
}

}  // namespace zelvo
