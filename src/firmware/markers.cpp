/*
 * Finds marker words in an image by jumping between bytes that could start the marker and
 * comparing all four bytes there.
 */
#include "firmware/markers.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"

namespace zelvo {

std::optional<size_t> FindMarker(std::span<const uint8_t> bytes, size_t start, uint16_t highWord,
                                 uint16_t lowWord, size_t end) {
    end = std::min(end, bytes.size());
    const uint32_t wanted = (static_cast<uint32_t>(highWord) << 16) | lowWord;
    const uint8_t first = static_cast<uint8_t>(lowWord & 0xFF);
    // The test of end comes first because end - 4 would wrap for fewer than four bytes.
    for (size_t p = start; end >= 4 && p <= end - 4; ++p) {
        // Images are mostly fill: the library skips to the next byte that can start the marker.
        const void* candidate = std::memchr(bytes.data() + p, first, end - 3 - p);
        if (candidate == nullptr) {
            break;
        }
        p = static_cast<size_t>(static_cast<const uint8_t*>(candidate) - bytes.data());
        if (GetLe32(bytes, p) == wanted) {
            return p;
        }
    }
    return std::nullopt;
}

// Little-endian order puts the low byte first: 0x2427 is searched as the bytes 27 24 27 24.
std::optional<size_t> FindMarker(std::span<const uint8_t> bytes, uint16_t word) {
    return FindMarker(bytes, 0, word, word, bytes.size());
}

}  // namespace zelvo
