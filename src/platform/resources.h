#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zelvo {

enum class ResourceType {
    Data,     // raw data: firmware images, build record
    Text,     // instruction texts
    Picture,  // pictures (SVG)
    Icon,     // application icon (SVG)
    Bitmap,   // small status pictures (SVG)
};

// Looks up the program's own resources by id and type.
class Resources {
  public:
    virtual ~Resources() = default;
    virtual std::optional<std::vector<uint8_t>> Find(uint16_t id, ResourceType type) const = 0;
};

// Resources held in memory: for tests, and for replacing single entries.
class MemoryResources : public Resources {
  public:
    void Add(uint16_t id, ResourceType type, std::vector<uint8_t> bytes) {
        entries_[{id, type}] = std::move(bytes);
    }
    void Remove(uint16_t id, ResourceType type) { entries_.erase({id, type}); }
    std::optional<std::vector<uint8_t>> Find(uint16_t id, ResourceType type) const override {
        const auto it = entries_.find({id, type});
        if (it == entries_.end()) {
            return std::nullopt;
        }
        return it->second;
    }

  private:
    std::map<std::pair<uint16_t, ResourceType>, std::vector<uint8_t>> entries_;
};

}  // namespace zelvo
