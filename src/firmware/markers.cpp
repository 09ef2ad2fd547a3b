#include "firmware/markers.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace zelvo {

std::optional<size_t> FindMarker(std::span<const uint8_t> bytes, size_t start, uint16_t highWord,
                                 uint16_t lowWord, size_t end) {
    end = std::min(end, bytes.size());
    const uint32_t wanted = (static_cast<uint32_t>(highWord) << 16) | lowWord;
    for (size_t p = start; end >= 4 && p <= end - 4; ++p) {
        if (GetLe32(bytes, p) == wanted) {
            return p;
        }
    }
    return std::nullopt;
}

std::optional<size_t> FindMarker(std::span<const uint8_t> bytes, uint16_t word) {
    return FindMarker(bytes, 0, word, word, bytes.size());
}

}  // namespace zelvo
