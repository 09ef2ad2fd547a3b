#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zelvo {

// Program memory content ready for upload: a zero-filled buffer of the family's size
// (FirmwareBufferSize) and how many bytes of it the image fills. `length` never exceeds the
// buffer.
struct FirmwareImage {
    std::vector<uint8_t> bytes;
    size_t length = 0;

    std::span<const uint8_t> Content() const {
        return std::span<const uint8_t>(bytes).first(length);
    }
};

}  // namespace zelvo
