#pragma once

#include <cstdint>
#include <string>

namespace zelvo {

// The program's own version, shown in the window caption, the About box and by --version.
struct ProgramVersion {
    static constexpr uint16_t kMajor = 1;
    static constexpr uint16_t kMinor = 0;
    static constexpr uint16_t kBuild = 17;

    // "1.0.17"
    static std::string Text() {
        return std::to_string(kMajor) + '.' + std::to_string(kMinor) + '.' + std::to_string(kBuild);
    }
};

}  // namespace zelvo
