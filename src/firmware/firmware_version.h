#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelvo {

// A firmware version of an image or of a board.
struct FirmwareVersion {
    uint16_t generation = 0;  // hardware generation the firmware is built for, 0..15
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t build = 0;

    bool operator==(const FirmwareVersion&) const = default;
};

// The major and minor numbers a version word holds: high byte major, low byte minor. Where
// `zeroMajorIsTwo`, a major number of 0 stands for 2 (families R and L). Generation and build
// are left 0.
FirmwareVersion VersionFromWord(uint16_t versionWord, bool zeroMajorIsTwo);

// Results of CompareFirmwareVersions.
inline constexpr int16_t kFirmwareVersionUnreadable = -1;
inline constexpr int16_t kFirmwareGenerationTooNew = -2;
inline constexpr int16_t kFirmwareImageNewer = 1;
inline constexpr int16_t kFirmwareBoardCurrent = 0;

// -1 when either version is missing, -2 when the board's generation is above the image's, 1 when
// the image's (major, minor, build) is above the board's, else 0.
int16_t CompareFirmwareVersions(const std::optional<FirmwareVersion>& board,
                                const std::optional<FirmwareVersion>& image);

// "major.minor.build", as every text that names a firmware version writes it.
std::string FirmwareVersionNumber(const FirmwareVersion& version);

// "Firmware version: major.minor.build", as the main window shows it.
std::string FirmwareVersionText(const FirmwareVersion& version);

}  // namespace zelvo
