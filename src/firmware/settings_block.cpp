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

}  // namespace zelvo
