#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zelvo {

// The block that starts at VERSION_MARK, in an image and in board memory.
struct VersionBlock {
    static constexpr size_t kVersionWordOffset = 4;
    static constexpr size_t kBuildOffset = 6;
    static constexpr size_t kBytes = 8;
    // On boards of families R and L a version word or build of kNotSet was never set; with such
    // a version word the minor number is kept at kBoardMinorOffset.
    static constexpr uint16_t kNotSet = 0x52B0;
    static constexpr size_t kBoardMinorOffset = 48;

    size_t offset = 0;  // of the first marker byte
    // High byte major, low byte minor (images; boards of families R and L); the whole word is the
    // minor number on family U boards.
    uint16_t versionWord = 0;
    uint16_t build = 0;
};

// The block that starts at INFO_MARK: the serial-number string the board will report, one
// UTF-16LE character per word from offset 6.
struct InfoBlock {
    static constexpr size_t kFirstCharOffset = 6;
    // Low byte of character 9: its low 4 bits are the generation the image is built for.
    static constexpr size_t kGenerationOffset = 24;
    static constexpr size_t CharOffset(size_t index) { return kFirstCharOffset + 2 * index; }

    size_t offset = 0;  // of the first marker byte
    uint8_t generation = 0;
};

// The first version block whose marker lies in the first `searchLength` bytes; none when there is
// no marker or the block's fields would lie past the end of `bytes`.
std::optional<VersionBlock> FindVersionBlock(std::span<const uint8_t> bytes,
                                             size_t searchLength = SIZE_MAX);

// The first info block whose marker lies in the first `searchLength` bytes; none when there is
// no marker or its generation byte would lie past the end of `bytes`.
std::optional<InfoBlock> FindInfoBlock(std::span<const uint8_t> bytes,
                                       size_t searchLength = SIZE_MAX);

}  // namespace zelvo
