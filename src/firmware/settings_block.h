#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zelvo {

// The board's settings area is a chain of blocks: u16 tag, u16 total length (head included),
// data. Tag 0xFFFF ends the chain.
inline constexpr uint16_t kSettingsChainEnd = 0xFFFF;
inline constexpr size_t kSettingsBlockHeadBytes = 4;
// What every caller walks: the 2048-byte settings area.
inline constexpr size_t kSettingsAreaBytes = 2048;

struct SettingsBlockSearch {
    // Offset from the image start of the wanted block's data; none when it is not in the chain.
    std::optional<size_t> data;
    // Length word of the last block whose head was read (0 when none was).
    uint16_t lastLength = 0;
};

// Walks the chain from the start of `image` for `tag`, over at most `limit` blocks and never
// further than `limit` bytes from the start. Searching for the end tag gives the data offset of
// the end block, so `*data - 4` is where a new block is appended. A block whose head does not lie
// wholly inside `image` is never examined, so a chain running off the end is not found.
SettingsBlockSearch FindSettingsBlock(std::span<const uint8_t> image, uint16_t tag,
                                      size_t limit = kSettingsAreaBytes);

// Where a new block may be appended: the offset of the chain's end tag, a block head whose tag
// word is 0xFFFF. None when the walk stops anywhere else (an erased length word inside a block,
// a zero-length block, a chain that runs past `limit` or off the image): appending there would
// overwrite a block in front or land where the next read cannot reach it.
std::optional<size_t> FindChainEnd(std::span<const uint8_t> image,
                                   size_t limit = kSettingsAreaBytes);

}  // namespace zelvo
