#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "devicelink/board_identity.h"
#include "firmware/board_family.h"
#include "firmware/firmware_version.h"
#include "platform/diagnostics.h"
#include "platform/resources.h"

namespace zelvo {

// The embedded image `id` decoded to its plain form (ELF file or Intel-HEX text); none when the
// program does not carry it.
std::optional<std::vector<uint8_t>> ReadFirmwareResource(const Resources& resources, uint16_t id);

// The program bytes an Intel-HEX text describes, searched the way the version reader and the
// upload do: a zero-filled buffer of at least kFamilyUProgramBytes, and the converted length
// capped at that.
struct HexProgram {
    std::vector<uint8_t> bytes;
    size_t length = 0;
};
HexProgram ConvertHexProgram(std::span<const uint8_t> text, const Diagnostics& diagnostics);

// The version of a plain image of `family`: its version block and, for the generation, its
// info block (without one, 5 for family U and 7 otherwise). Family U images are converted from
// Intel-HEX first; ELF files are searched as they are. None without a version block.
std::optional<FirmwareVersion> PlainImageVersion(std::span<const uint8_t> plain, BoardFamily family,
                                                 const Diagnostics& diagnostics);

// The version of the image the program carries for `board`; none when it carries none or the
// image has no version block.
std::optional<FirmwareVersion> ReadImageVersion(const Resources& resources,
                                                const BoardIdentity& board,
                                                const Diagnostics& diagnostics);

// The version of a plain image for `board` as the board will read it once it runs the image
// (VersionAsBoardReads of the image's version block): the numbers in the board's notation, so
// that they can stand beside the board's own version. A family U board reads the image's 1.0.20
// (version word 0x0100, build 20) as 1.256.20 when its hardware digit gives major 1. The
// generation stays the image's. Where the board's rule cannot be applied (family L, whose version
// is never read, or a generation digit above 9) the image's own numbers; none without a version
// block.
std::optional<FirmwareVersion> PlainImageVersionOnBoard(std::span<const uint8_t> plain,
                                                        const BoardIdentity& board,
                                                        const Diagnostics& diagnostics);
// The same for the image the program carries for `board`.
std::optional<FirmwareVersion> ReadImageVersionOnBoard(const Resources& resources,
                                                       const BoardIdentity& board,
                                                       const Diagnostics& diagnostics);

}  // namespace zelvo
