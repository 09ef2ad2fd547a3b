#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "devicelink/board_models.h"

namespace zelvo {

// The board's settings memory: a chain of blocks, each a uint16 tag, a uint16 total length that
// counts the 4-byte head, and data. Tag 0xFFFF ends the chain. These are the tags and the lengths
// the tool knows.
struct ProfileImage {
    static constexpr uint16_t kTagHead = 1;           // first block of a valid image
    static constexpr uint16_t kTagAppChecksum = 2;    // one uint16: the application's checksum
    static constexpr uint16_t kTagHeadWord = 4;       // one uint16, 0x0400 in a fresh head
    static constexpr uint16_t kTagProfiles = 11;      // the sets
    static constexpr uint16_t kTagBootChecksum = 12;  // one uint16: the bootloader's checksum
    static constexpr uint16_t kTagBoardBlock = 16;    // the BoardSettingsBlock
    static constexpr uint16_t kTagEnd = 0xFFFF;

    static constexpr uint16_t kBlockHeadSize = 4;
    // Eight 80-byte places; Set #1..#7 fill the first seven.
    static constexpr uint16_t kProfilesLength = 644;
    // Set #1 alone, on single-set boards.
    static constexpr uint16_t kProfilesLengthSingleSet = 84;
    static constexpr uint16_t kBoardBlockLength = 212;
    // A block that holds one uint16 value (the checksum blocks, the head word).
    static constexpr uint16_t kValueBlockLength = 6;
};

// The largest settings area a board keeps, which is what every caller walks and the size of the
// buffer every image is handled in, whatever the board keeps.
inline constexpr size_t kSettingsAreaBytes = 2048;
// Family U boards keep one 512-byte page of settings.
inline constexpr size_t kFamilyUSettingsAreaBytes = BoardModelNamed("U").settings.area.size;

// Where the boards keep their settings area: the board models' places, by the names the checksum
// stores and the tests use.
inline constexpr uint32_t kSettingsAreaAddressR = BoardModelNamed("R").settings.area.address;
inline constexpr uint32_t kSettingsAreaAddressU = BoardModelNamed("U").settings.area.address;
inline constexpr uint32_t kSettingsAreaAddressA = BoardModelNamed("A").settings.area.address;
// Every type without a model of its own.
inline constexpr uint32_t kSettingsAreaAddressL = BoardModelNamed("other").settings.area.address;

// Writes the default start of a family R settings area: tags 1 (value 1), 4 (0x0400) and 2
// (0xFFFF), the end tag, and four bytes outside the chain. `area` holds at least 24 bytes.
inline constexpr size_t kDefaultHeadBytes = 24;
void WriteDefaultHead(std::span<uint8_t> area);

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
