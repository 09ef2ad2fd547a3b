#include "firmware/settings_block.h"

#include "platform/byte_order.h"

namespace zelvo {

SettingsBlockSearch FindSettingsBlock(std::span<const uint8_t> image, uint16_t tag, size_t limit) {
    SettingsBlockSearch result;
    size_t position = 0;
    for (size_t count = 0; count < limit; ++count) {
        if (position + kSettingsBlockHeadBytes > image.size()) {
            return result;
        }
        const uint16_t blockTag = GetLe16(image, position);
        result.lastLength = GetLe16(image, position + 2);
        if (blockTag == tag) {
            result.data = position + kSettingsBlockHeadBytes;
            return result;
        }
        if (blockTag == kSettingsChainEnd) {
            return result;
        }
        if (result.lastLength == 0xFFFF) {
            // An erased length word also ends the chain.
            if (tag == kSettingsChainEnd) {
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
    const SettingsBlockSearch end = FindSettingsBlock(image, kSettingsChainEnd, limit);
    // The walk also answers for a block whose length word is erased, two bytes into that block's
    // head: then the word in front of the answer is that block's tag, not the length just read.
    if (!end.data || *end.data < kSettingsBlockHeadBytes) {
        return std::nullopt;
    }
    const size_t head = *end.data - kSettingsBlockHeadBytes;
    if (GetLe16(image, head) != kSettingsChainEnd || GetLe16(image, head + 2) != end.lastLength) {
        return std::nullopt;
    }
    return head;
}

}  // namespace zelvo
