#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/diagnostics.h"

namespace zelvo {

// Data records that would reach this address lie outside the boards' ROM area.
inline constexpr uint32_t kHexRomLimit = 0xFFFF;

// The value of the first `count` characters of `chars` read as hexadecimal (either case,
// leading blanks skipped), low 16 bits; reading stops at the first other character, and no digit
// at all gives 0.
uint16_t ParseHexDigits(std::string_view chars, size_t count);

// Converts Intel-HEX text (ending at its first NUL or at the end of `text`) into the zero-filled
// `dest` and returns the highest address written plus 1; 0 when the text does not start with
// ':'. Record checksums are not checked. Extended segment records (type 2) set a base for the
// following records; type 1 ends the text; every other type is data. A data record that would
// reach 0xFFFF moves to the end of the previous record, or is dropped when it does not fit
// there either. A data character above 0x80, or the text ending inside a record, stops the
// conversion with what was stored before. Bytes outside `dest` are not stored.
uint32_t HexToBinary(std::span<const uint8_t> text, std::span<uint8_t> dest,
                     const Diagnostics& diagnostics);
uint32_t HexToBinary(std::string_view text, std::span<uint8_t> dest,
                     const Diagnostics& diagnostics);

}  // namespace zelvo
