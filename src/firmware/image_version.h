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

}  // namespace zelvo
