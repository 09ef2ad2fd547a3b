/*
 * Looks a resource up by id and type and hands back a copy of its bytes.
 */
#include "platform/embedded_resources.h"

namespace zelvo {

std::optional<std::vector<uint8_t>> EmbeddedResources::Find(uint16_t id, ResourceType type) const {
    for (const auto& entry : table_) {
        // An entry with null data is passed over, so a later match can still answer.
        if (entry.id == id && entry.type == type && entry.data != nullptr) {
            return std::vector<uint8_t>(entry.data, entry.data + entry.size);
        }
    }
    return std::nullopt;
}

}  // namespace zelvo
