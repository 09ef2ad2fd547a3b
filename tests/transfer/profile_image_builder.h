#pragma once

#include <cstdint>
#include <vector>

#include "platform/byte_order.h"

namespace zelvo::test {

// A ProfileImage for a board's settings area: blocks appended one after the other, the rest of
// the area erased.
class ProfileImageBuilder {
  public:
    explicit ProfileImageBuilder(size_t size = 2048) : bytes_(size, 0xFF) {}

    // Appends a block of `totalLength` bytes (head included) whose data is `fill` bytes; answers
    // the block's offset.
    size_t Block(uint16_t tag, uint16_t totalLength, uint8_t fill = 0) {
        const size_t at = end_;
        PutLe16(bytes_, at, tag);
        PutLe16(bytes_, at + 2, totalLength);
        for (size_t i = 4; i < totalLength && at + i < bytes_.size(); ++i) {
            bytes_[at + i] = fill;
        }
        end_ += totalLength;
        return at;
    }
    void Word(size_t offset, uint16_t value) { PutLe16(bytes_, offset, value); }
    void End() { PutLe16(bytes_, end_, 0xFFFF); }
    std::vector<uint8_t>& Bytes() { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    size_t end_ = 0;
};

}  // namespace zelvo::test
