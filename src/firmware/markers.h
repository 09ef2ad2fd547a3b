#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zelvo {

// Marker words that locate the parts of a firmware image. Each is stored twice in a row.
inline constexpr uint16_t VERSION_MARK = 0x2427;
inline constexpr uint16_t APP_END_MARK = 0x2428;
inline constexpr uint16_t APP_START_MARK = 0x242E;
inline constexpr uint16_t BOOT_END_MARK = 0x2426;
inline constexpr uint16_t INFO_MARK = 0x242B;

// First byte position p in [start, end) with p + 4 <= end whose little-endian 32-bit value is
// highWord:lowWord. Any alignment. `end` is clamped to the bytes there are.
std::optional<size_t> FindMarker(std::span<const uint8_t> bytes, size_t start, uint16_t highWord,
                                 uint16_t lowWord, size_t end);

// The usual search: the word repeated, over all of `bytes`.
std::optional<size_t> FindMarker(std::span<const uint8_t> bytes, uint16_t word);

}  // namespace zelvo
