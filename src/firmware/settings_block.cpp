#include "firmware/settings_block.h"

#include <array>

#include "platform/byte_order.h"

namespace zelvo {
namespace {

// Little-endian words: three one-value blocks, then the end tag with a length word and the
// erased word behind it.
constexpr std::array<uint16_t, kDefaultHeadBytes / 2> kDefaultHead = {
    ProfileImage::kTagHead,        ProfileImage::kValueBlockLength, 1,
    ProfileImage::kTagHeadWord,    ProfileImage::kValueBlockLength, 0x0400,
    ProfileImage::kTagAppChecksum, ProfileImage::kValueBlockLength, 0xFFFF,
    ProfileImage::kTagEnd,         ProfileImage::kValueBlockLength, 0xFFFF,
};

}  // namespace

void WriteDefaultHead(std::span<uint8_t> area) {
    for (size_t i = 0; i < kDefaultHead.size(); ++i) {
        PutLe16(area, 2 * i, kDefaultHead[i]);
    }
}

SettingsBlockSearch FindSettingsBlock(std::span<const uint8_t> image, uint16_t tag, size_t limit) {
    SettingsBlockSearch result;
    size_t position = 0;
    for (size_t count = 0; count < limit; ++count) {
        if (position + ProfileImage::kBlockHeadSize > image.size()) {
            return result;
        }
        const uint16_t blockTag = GetLe16(image, position);
        result.lastLength = GetLe16(image, position + 2);
        if (blockTag == tag) {
            result.data = position + ProfileImage::kBlockHeadSize;
            return result;
        }
        if (blockTag == ProfileImage::kTagEnd) {
            return result;
        }
        if (result.lastLength == 0xFFFF) {
            // An erased length word also ends the chain.
            if (tag == ProfileImage::kTagEnd) {
                result.data = position + 2;
            }
            return result;
        }
        position += result.lastLength;
        if (position > limit) {
            return result;
        }
    }
    return result;
}

std::optional<size_t> FindChainEnd(std::span<const uint8_t> image, size_t limit) {
    const SettingsBlockSearch end = FindSettingsBlock(image, ProfileImage::kTagEnd, limit);
    // The walk also answers for a block whose length word is erased, two bytes into that block's
    // head: then the word in front of the answer is that block's tag, not the length just read.
    if (!end.data || *end.data < ProfileImage::kBlockHeadSize) {
        return std::nullopt;
    }
    const size_t head = *end.data - ProfileImage::kBlockHeadSize;
    if (GetLe16(image, head) != ProfileImage::kTagEnd ||
        GetLe16(image, head + 2) != end.lastLength) {
        return std::nullopt;
    }
    return head;
}

}  // namespace zelvo
