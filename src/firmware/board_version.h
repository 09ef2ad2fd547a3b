#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "devicelink/board_identity.h"
#include "firmware/firmware_version.h"
#include "firmware/version_block.h"
#include "platform/diagnostics.h"
#include "platform/resources.h"

namespace zelvo {

// Reads `count` bytes of board memory at `address` into `dest`; false when the read failed.
// The device link's USBFlashRead plugs in here.
using BoardMemoryRead = std::function<bool(uint32_t address, size_t count, uint8_t* dest)>;

// Bytes read from the board for its version.
inline constexpr size_t kBoardVersionReadBytes = 255;

// What the version read finds on `board`: whether its version memory could be read at all, and
// the version block in it. Memory that reads fine without a version block is a board whose
// loader holds no application it will start (it answers with erased bytes), or one whose
// application keeps no version block there. Family L boards, whose version address is not known,
// are never read.
struct BoardVersionMemory {
    bool read = false;
    std::optional<VersionBlock> block;
    std::array<uint8_t, kBoardVersionReadBytes> bytes{};
};
BoardVersionMemory ReadBoardVersionMemory(const BoardIdentity& board, const BoardMemoryRead& read);

// True when the board's version memory reads fine but holds no version block: the version
// cannot be found although the board answers.
bool BoardVersionMissing(const BoardIdentity& board, const BoardMemoryRead& read);

// The version `board` reads from a version block found in `memory` (its own version memory, or an
// image's bytes): family U boards take the whole version word as the minor number and the major
// number from their hardware digit, families R and L the word's bytes. None when the board's
// generation digit is above 9, or the minor number a block without a version word keeps lies
// past `memory`. The generation is the board's.
std::optional<FirmwareVersion> VersionAsBoardReads(const BoardIdentity& board,
                                                   std::span<const uint8_t> memory,
                                                   const VersionBlock& block);

// The version of the firmware running on `board`, read from its version block. None when the
// read fails, the block is not in the bytes read, the board's generation digit is above 9, or
// the board belongs to family L, whose version address is not known.
std::optional<FirmwareVersion> ReadBoardVersion(const BoardIdentity& board,
                                                const BoardMemoryRead& read);

// The version of the image the program would write to a board; none when it has none.
using ImageVersionSource = std::function<std::optional<FirmwareVersion>()>;

// Reads the board's version, then (only when that worked) the image's, and compares them as
// CompareFirmwareVersions(board, image) does. The image's version is given as the board will read
// it (ReadImageVersionOnBoard), so that both are in one notation.
int16_t CompareFirmwareVersions(const BoardIdentity& board, const BoardMemoryRead& read,
                                const ImageVersionSource& imageVersion);
// The same with the image the program carries for the board, in the board's notation.
int16_t CompareFirmwareVersions(const BoardIdentity& board, const BoardMemoryRead& read,
                                const Resources& resources, const Diagnostics& diagnostics);

}  // namespace zelvo
