#pragma once

#include <cstdint>
#include <span>

namespace zelvo {

// Steps a dispatcher runs.
inline constexpr uint32_t UPG_INFOBLOCK = 0x0001;
inline constexpr uint32_t UPG_APPLICATION = 0x0002;
inline constexpr uint32_t UPG_SERIAL = 0x0008;
inline constexpr uint32_t UPG_DELETE_INFOBLOCK = 0x0080;
inline constexpr uint32_t UPG_RESTART = 0x0100;

// Where a dispatcher takes its image from.
inline constexpr uint16_t kUpgradeSourceResource = 2;  // the image named by resourceId
inline constexpr uint16_t kUpgradeSourceMemory = 3;    // the ELF file the caller holds

// One call of a dispatcher; a value-initialised request does nothing.
struct UpgradeRequest {
    uint16_t source = 0;
    uint16_t resourceId = 0;
    // The decoded ELF file (source 3); owned by the caller for the length of the call.
    std::span<const uint8_t> image;
    uint32_t flags = 0;
    // Written into the InfoBlock when UPG_SERIAL is set.
    uint16_t serialNumber = 0;
};

}  // namespace zelvo
