/*
 * Formats a board's serial, type and summary line, with serial bytes and type codes outside 0x20
 * to 0x7E written as \xNN.
 */
#include "shell/cli/board_line.h"

#include <cstdio>

namespace zelvo::cli {

std::string PrintableSerial(const BoardIdentity& identity) {
    std::string text;
    for (const char c : identity.SerialText()) {
        // Where char is signed, byte 0xE9 would be negative and be formatted as ffffffe9 without
        // this cast.
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    return text;
}

std::string TypeText(uint8_t type) {
    // Code 0x52 gives R, while 0x00 gives the four characters \x00.
    if (type >= 0x20 && type < 0x7F) {
        return std::string(1, static_cast<char>(type));
    }
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", type);
    return text;
}

std::string BoardLine(const BoardIdentity& board) {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "  version 0x%04x  input %u  output %u",
                  board.VersionNumber, board.InputReportLength, board.OutputReportLength);
    return board.DevicePath + "  type " + TypeText(board.BoardType()) + "  serial " +
           PrintableSerial(board) + numbers;
}

}  // namespace zelvo::cli
