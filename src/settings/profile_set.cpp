/*
 * Copies a record out of a buffer and accesses its little-endian words.
 */
#include "settings/profile_set.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace zelvo {
std::optional<ProfileSet> ProfileSet::FromBytes(std::span<const uint8_t> data) {
    if (data.size() < kSize) {
        return std::nullopt;
    }
    ProfileSet set;
    std::copy_n(data.begin(), kSize, set.bytes.begin());
    return set;
}

uint16_t ProfileSet::Word(size_t offset) const {
    return GetLe16(bytes, offset);
}

// The offset is not checked here; a word fits only up to offset 78.
void ProfileSet::PutWord(size_t offset, uint16_t value) {
    PutLe16(bytes, offset, value);
}

}  // namespace zelvo
