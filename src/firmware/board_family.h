#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "devicelink/board_identity.h"

namespace zelvo {

// Boards that share a firmware image format, upload layout and version address.
enum class BoardFamily {
    R,  // 'R', 'C'..'F': big-endian ELF
    U,  // 'U', 'B', 'I': Intel-HEX text
    L,  // every other type: little-endian ELF
};

// Resource ids of the embedded (coded) firmware images, all of resource type Data.
inline constexpr uint16_t kFirmwareResourceR = 19977;
inline constexpr uint16_t kFirmwareResourceU = 19995;
inline constexpr uint16_t kFirmwareResourceBI = 19996;
inline constexpr uint16_t kFirmwareResourceL = 19986;

// ELF machine numbers the loader accepts.
inline constexpr uint16_t kElfMachineAvr32 = 0x18AD;
inline constexpr uint16_t kElfMachineArm = 40;
inline constexpr uint16_t kElfMachineCompactRisc = 103;

// Program memory of each family: the size of the zero-filled buffer an image is loaded into, and
// how far the upload searches it for markers. Family U images are converted from Intel-HEX into
// buffers of at least this size, and their converted length is capped at it.
inline constexpr size_t kFamilyRProgramBytes = 0x40000;
inline constexpr size_t kFamilyUProgramBytes = 0x7FFF;
inline constexpr size_t kFamilyLProgramBytes = 0x20000;

// Where the application, and with it the version block, starts on the board.
inline constexpr uint32_t kApplicationAddressR = 0x80007000;
inline constexpr uint32_t kApplicationAddressU = 0x2000;

BoardFamily BoardFamilyOf(const BoardIdentity& board);

// The image resource for this board: 19996 for 'B' and 'I', 19995 for 'U'.
uint16_t FirmwareResourceId(const BoardIdentity& board);

// Size of the zero-filled program buffer a FirmwareImage of the family lives in.
size_t FirmwareBufferSize(BoardFamily family);

// Where the board's version block is read from; family L boards have no known address.
std::optional<uint32_t> BoardVersionAddress(BoardFamily family);

}  // namespace zelvo
