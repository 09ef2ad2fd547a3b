/*
 * Builds version numbers from a version word, ranks a board's version against an image's and
 * formats versions as text. The ranking settles a missing version and a too high generation first,
 * so its negative results say nothing about which firmware is newer.
 */
#include "firmware/firmware_version.h"

#include <cstdio>
#include <tuple>

namespace zelvo {

FirmwareVersion VersionFromWord(uint16_t versionWord, bool zeroMajorIsTwo) {
    FirmwareVersion version;
    version.major = versionWord >> 8;
    if (version.major == 0 && zeroMajorIsTwo) {
        version.major = 2;
    }
    version.minor = versionWord & 0xFF;
    return version;
}

int16_t CompareFirmwareVersions(const std::optional<FirmwareVersion>& board,
                                const std::optional<FirmwareVersion>& image) {
    if (!board || !image) {
        return kFirmwareVersionUnreadable;
    }
    if (board->generation > image->generation) {
        return kFirmwareGenerationTooNew;
    }
    // Major decides before minor and minor before build: board 1.9.30 against image 1.10.2 gives
    // kFirmwareImageNewer.
    if (std::tie(board->major, board->minor, board->build) <
        std::tie(image->major, image->minor, image->build)) {
        return kFirmwareImageNewer;
    }
    return kFirmwareBoardCurrent;
}

std::string FirmwareVersionNumber(const FirmwareVersion& version) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u", version.major, version.minor, version.build);
    return text;
}

std::string FirmwareVersionText(const FirmwareVersion& version) {
    return "Firmware version: " + FirmwareVersionNumber(version);
}

}  // namespace zelvo
