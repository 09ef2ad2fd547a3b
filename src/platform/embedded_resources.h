#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/resources.h"

namespace zelvo {

// One file of resources/ compiled into the binary.
struct EmbeddedResource {
    uint16_t id;
    ResourceType type;
    const unsigned char* data;
    size_t size;
};

// The table the build generates; defined in the zelvo_resources library.
std::span<const EmbeddedResource> EmbeddedResourceTable();

// The resources compiled into this binary.
class EmbeddedResources : public Resources {
  public:
    EmbeddedResources() : table_(EmbeddedResourceTable()) {}
    explicit EmbeddedResources(std::span<const EmbeddedResource> table) : table_(table) {}
    std::optional<std::vector<uint8_t>> Find(uint16_t id, ResourceType type) const override;

  private:
    std::span<const EmbeddedResource> table_;
};

}  // namespace zelvo
