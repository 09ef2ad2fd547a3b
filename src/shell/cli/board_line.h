#pragma once

#include <cstdint>
#include <string>

#include "devicelink/board_identity.h"

namespace zelvo::cli {

// The 8-bit view of the serial number, with characters that would upset a terminal escaped.
std::string PrintableSerial(const BoardIdentity& identity);
// The type letter, or its code escaped when it is not a printable character.
std::string TypeText(uint8_t type);
// What `list` prints for a board: "PATH  type T  serial S  version 0xVVVV  input N  output N".
std::string BoardLine(const BoardIdentity& board);

}  // namespace zelvo::cli
