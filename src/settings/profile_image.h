#pragma once

#include <cstdint>

namespace zelvo {

// The board's settings memory: a chain of blocks, each a uint16 tag, a uint16 total length that
// counts the 4-byte head, and data. These are the tags and the lengths the tool knows.
struct ProfileImage {
    static constexpr uint16_t kTagHead = 1;           // first block of a valid image
    static constexpr uint16_t kTagAppChecksum = 2;    // one uint16
    static constexpr uint16_t kTagHeadWord = 4;       // one uint16, 0x0400 in a fresh head
    static constexpr uint16_t kTagProfiles = 11;      // the sets
    static constexpr uint16_t kTagBootChecksum = 12;  // one uint16
    static constexpr uint16_t kTagBoardBlock = 16;    // the BoardSettingsBlock
    static constexpr uint16_t kTagEnd = 0xFFFF;

    static constexpr uint16_t kBlockHeadSize = 4;
    // Eight 80-byte places; Set #1..#7 fill the first seven.
    static constexpr uint16_t kProfilesLength = 644;
    // Set #1 alone, on single-set boards.
    static constexpr uint16_t kProfilesLengthSingleSet = 84;
    static constexpr uint16_t kBoardBlockLength = 212;
    static constexpr uint16_t kChecksumBlockLength = 6;
};

}  // namespace zelvo
