#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "devicelink/board_identity.h"
#include "devicelink/board_models.h"

namespace zelvo {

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

BoardFamily BoardFamilyOf(const BoardIdentity& board);

// The resource of the built-in image the board's model takes.
uint16_t FirmwareResourceId(const BoardIdentity& board);

// Size of the zero-filled program buffer a FirmwareImage of the family lives in.
size_t FirmwareBufferSize(BoardFamily family);

// Where the board's version block is read from; family L boards have no known address.
std::optional<uint32_t> BoardVersionAddress(BoardFamily family);

}  // namespace zelvo
