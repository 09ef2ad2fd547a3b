/*
 * Turns a board's version memory into a FirmwareVersion and compares it with an image's.
 * ReadBoardVersionMemory fetches the bytes and looks for the version block, VersionAsBoardReads
 * decodes that block by the rules of the board's family, and ReadBoardVersion joins the two for
 * the comparisons. Board access goes through the callable passed in, and nothing is kept between
 * calls.
 */
#include "firmware/board_version.h"

#include <array>

#include "firmware/board_family.h"
#include "firmware/image_version.h"
#include "firmware/markers.h"
#include "firmware/version_block.h"
#include "platform/byte_order.h"

namespace zelvo {
namespace {

// Family U boards keep only the minor number in their version word; the major number comes from
// the hardware digit of the serial number, with corrections for boards that report it
// differently.
FirmwareVersion FamilyUVersion(const VersionBlock& block, uint16_t hardwareDigit,
                               uint16_t generation) {
    FirmwareVersion version;
    version.generation = generation;
    version.minor = block.versionWord;
    version.build = block.build;
    version.major = hardwareDigit;
    if (version.major == 3 && version.minor == 0 && version.build == 1) {
        version.major = 1;
    }
    if (hardwareDigit == 2) {
        version.major = 1;
    }
    // Tests the corrected major: a board with digit 3, minor 0 and build 1 already became major 1
    // above and keeps its generation 7.
    if (version.major == 3 && version.generation == 7) {
        version.major = 1;
        version.minor = 0;
        version.generation = 1;
    }
    // Must stay last: with digit 3, word 3 and build 1, clearing the minor earlier would trigger
    // the first correction and turn major 3 into 1.
    if (version.minor == 3) {
        version.minor = 0;
    }
    return version;
}

}  // namespace

BoardVersionMemory ReadBoardVersionMemory(const BoardIdentity& board, const BoardMemoryRead& read) {
    BoardVersionMemory memory;
    // The version read has always come after a read of address 0 whose bytes and result are not
    // used; the boards are known to answer that sequence.
    read(0, memory.bytes.size(), memory.bytes.data());
    const std::optional<uint32_t> address = BoardVersionAddress(BoardFamilyOf(board));
    if (!address) {
        return memory;
    }
    // Clears what the read of address 0 left, so those bytes can't pass for version memory.
    memory.bytes.fill(0);
    memory.read = read(*address, memory.bytes.size(), memory.bytes.data());
    if (memory.read) {
        memory.block = FindVersionBlock(memory.bytes);
    }
    return memory;
}

bool BoardVersionMissing(const BoardIdentity& board, const BoardMemoryRead& read) {
    // Asked before reading, because ReadBoardVersionMemory would still send its read of address 0
    // to a board without a version address.
    if (!BoardVersionAddress(BoardFamilyOf(board))) {
        return false;
    }
    const BoardVersionMemory memory = ReadBoardVersionMemory(board, read);
    return memory.read && !memory.block;
}

std::optional<FirmwareVersion> VersionAsBoardReads(const BoardIdentity& board,
                                                   std::span<const uint8_t> memory,
                                                   const VersionBlock& block) {
    // The low four bits of an ASCII digit are its value: '3' is 0x33 and gives 3.
    const uint16_t hardwareDigit = board.SerialChar(11) & 0x0F;
    const uint16_t generation = board.Variant() & 0x0F;
    if (generation > 9) {
        return std::nullopt;
    }
    const BoardFamily family = BoardFamilyOf(board);
    if (family == BoardFamily::U) {
        return FamilyUVersion(block, hardwareDigit, generation);
    }

    if (block.versionWord == VersionBlock::kNotSet) {
        const size_t minorOffset = block.offset + VersionBlock::kBoardMinorOffset;
        // The offset counts from the start of `memory`, so the block must come from these same
        // bytes. Of 255 bytes, 253 is the last offset with room for the two-byte minor.
        if (minorOffset + 2 > memory.size()) {
            return std::nullopt;
        }
        FirmwareVersion version;
        version.generation = generation;
        version.minor = GetLe16(memory, minorOffset);
        return version;
    }
    FirmwareVersion version = VersionFromWord(block.versionWord, true);
    version.generation = generation;
    // A block without a build number leaves the build that VersionFromWord set.
    if (block.build != VersionBlock::kNotSet) {
        version.build = block.build;
    }
    return version;
}

std::optional<FirmwareVersion> ReadBoardVersion(const BoardIdentity& board,
                                                const BoardMemoryRead& read) {
    const BoardVersionMemory found = ReadBoardVersionMemory(board, read);
    if (!found.read || !found.block) {
        return std::nullopt;
    }
    return VersionAsBoardReads(board, found.bytes, *found.block);
}

int16_t CompareFirmwareVersions(const BoardIdentity& board, const BoardMemoryRead& read,
                                const ImageVersionSource& imageVersion) {
    const std::optional<FirmwareVersion> boardVersion = ReadBoardVersion(board, read);
    if (!boardVersion) {
        return kFirmwareVersionUnreadable;
    }
    return CompareFirmwareVersions(boardVersion, imageVersion());
}

int16_t CompareFirmwareVersions(const BoardIdentity& board, const BoardMemoryRead& read,
                                const Resources& resources, const Diagnostics& diagnostics) {
    // The lambda runs before this call returns, so capturing by reference is enough.
    return CompareFirmwareVersions(board, read, [&resources, &board, &diagnostics] {
        return ReadImageVersionOnBoard(resources, board, diagnostics);
    });
}

}  // namespace zelvo
