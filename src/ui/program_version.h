#pragma once

#include <cstdint>

namespace zelvo {

// The program's own version, shown in the window caption and the About box.
struct ProgramVersion {
    static constexpr uint16_t kMajor = 1;
    static constexpr uint16_t kMinor = 0;
    static constexpr uint16_t kBuild = 17;
};

}  // namespace zelvo
