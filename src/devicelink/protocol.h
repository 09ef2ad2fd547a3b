#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The accepted ids, the boards' buffers, erase pages and time-outs.
#include "devicelink/board_models.h"

namespace zelvo {

// Every output report and every answer is assembled in a buffer of this size; a board whose
// reports are longer is not supported.
inline constexpr size_t kReportBufferBytes = 256;

// Strings of the board: memory read-back, command answer, pending message text.
inline constexpr uint32_t kMemReadString = 240;
inline constexpr uint32_t kAnswerString = 244;
inline constexpr uint32_t kMessageString = 246;

// Command packet: byte offsets in the output report.
inline constexpr size_t kPacketRprtSz = 1;
inline constexpr size_t kPacketThreadID = 2;
inline constexpr size_t kPacketCmd = 3;
inline constexpr size_t kPacketReq = 4;
inline constexpr size_t kPacketData = 5;
inline constexpr size_t kPacketAddr = 6;
inline constexpr size_t kPacketI2CID = 7;
inline constexpr size_t kPacketDATA1 = 8;

// Request codes: legacy or current board, answer checked by tag or not (caller's bit 7).
inline constexpr uint8_t kReqLegacy = 36;
inline constexpr uint8_t kReqLegacyUntagged = 37;
inline constexpr uint8_t kReqCurrent = 38;
inline constexpr uint8_t kReqCurrentUntagged = 39;

// Flags of the caller's command code.
inline constexpr uint8_t kCmdNoAnswer = 0x01;
inline constexpr uint8_t kCmdUntagged = 0x80;

// The class of a command code: all but its two lowest bits.
inline constexpr uint8_t kCmdClassMask = 0xFC;

// Pin commands: the legacy boards read and write their pin memory by address, the current ones
// drive a (port, bit) pair (see kPinTable).
inline constexpr uint8_t kCmdReadPinMemory = 0x08;
inline constexpr uint8_t kCmdWritePinMemory = 0x18;
inline constexpr uint8_t kCmdPortBit = 0x38;

// The code sent where a command has no counterpart on the board's generation.
inline constexpr uint8_t kCmdNoCounterpart = 0xF8;

// Command classes both generations take as they are. The board commands (the servo tests') are of
// class kCmdClassBoard.
inline constexpr uint8_t kCmdClassShared00 = 0x00;
inline constexpr uint8_t kCmdClassBoard = 0x10;
inline constexpr uint8_t kCmdClassShared20 = 0x20;
inline constexpr uint8_t kCmdClassShared28 = 0x28;
inline constexpr uint8_t kCmdClassShared78 = 0x78;

// Bare codes (no flag bits) whose writes wait the model's quick-command time-out.
inline constexpr std::array<uint8_t, 3> kQuickCommands = {kCmdClassShared28, kCmdClassBoard,
                                                          kCmdClassShared20};

// Commands MakeCompatible rewrites for the board's generation.
// Reads analog channel Addr; legacy boards take channel * 16 + 2 as their converter code.
inline constexpr uint8_t kCmdAnalogChannel = 0x30;
// Drives the pin at (kOutputPinPort, kOutputPinBit) on current boards.
inline constexpr uint8_t kCmdDriveOutputPin = 0x40;
inline constexpr uint8_t kOutputPinPort = 1;
inline constexpr uint8_t kOutputPinBit = 3;
// Reads the pin at (kInputPinPort, kInputPinBit) on current boards.
inline constexpr uint8_t kCmdReadInputPin = 0x50;
inline constexpr uint8_t kInputPinPort = 2;
inline constexpr uint8_t kInputPinBit = 2;
// A transfer with the I2C device kI2CDeviceId; legacy boards reach only its addresses 0 and
// kLegacyI2CAddress.
inline constexpr uint8_t kCmdI2C = 0x60;
inline constexpr uint8_t kI2CDeviceId = 0x60;
inline constexpr uint8_t kLegacyI2CAddress = 0x3A;
// A class only the legacy boards take; the current ones get kCmdNoCounterpart for it, as for the
// memory commands' classes (MEM_WRITE and the rest), which they take only as memory reports.
inline constexpr uint8_t kCmdClassLegacyOnly = 0x80;

// Answer: bytes 1..4 the answer values, byte 5 the echoed tag.
inline constexpr size_t kAnswerTagByte = 5;
inline constexpr size_t kAnswerStringBytes = 8;

// Re-reads of answers that carry the previous packet's tag before the read counts as failed.
inline constexpr uint32_t kMaxStaleAnswerReReads = 16;

// Memory-access commands.
inline constexpr uint8_t MEM_WRITE = 0x90;
inline constexpr uint8_t MEM_COMMIT = 0xA0;
inline constexpr uint8_t MEM_RESTART = 0xB0;
inline constexpr uint8_t MEM_ERASE = 0xC0;
inline constexpr uint8_t MEM_READ = 0xD0;
inline constexpr uint8_t MEM_CONTROL = 0xF0;

// Memory-access report: byte offsets.
inline constexpr size_t kMemCode = 3;
inline constexpr size_t kMemCount = 4;
inline constexpr size_t kMemAddress = 5;
inline constexpr size_t kMemData = 9;
inline constexpr size_t kMemMaxWriteBytes = 8;
inline constexpr uint8_t kMemControlMarker = 0xF0;

// Control words.
inline constexpr uint32_t kControlUpdateMode = 0x00022220;
inline constexpr uint32_t kControlProgramming = 0x00020220;
inline constexpr uint32_t kControlLeaveUpdateMode = 0x02000000;

inline constexpr uint32_t kMemReadChunkBytes = 120;
inline constexpr size_t kMemReadBufferBytes = 512;

// One row of the pin table: a pin-memory address of the legacy board and the (port, bit) pair of
// the current one.
struct PinTableEntry {
    uint8_t address;
    uint8_t port;
    uint8_t bit;
};
inline constexpr std::array<PinTableEntry, 11> kPinTable = {{
    {0xA0, 1, 3},
    {0xA1, 1, 1},
    {0xA2, 1, 2},
    {0xA0, 1, 4},
    {0xA4, 3, 3},
    {0xA5, 3, 1},
    {0xA6, 3, 2},
    {0xD0, 2, 3},
    {0xD1, 2, 1},
    {0xD2, 2, 2},
    {0xD0, 2, 4},
}};

}  // namespace zelvo
