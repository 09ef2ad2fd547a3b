#include "firmware/firmware_version.h"

#include <cstdio>
#include <tuple>

namespace zelvo {

int16_t CompareFirmwareVersions(const std::optional<FirmwareVersion>& board,
                                const std::optional<FirmwareVersion>& image) {
    if (!board || !image) {
        return kFirmwareVersionUnreadable;
    }
    if (board->generation > image->generation) {
        return kFirmwareGenerationTooNew;
    }
    if (std::tie(board->major, board->minor, board->build) <
        std::tie(image->major, image->minor, image->build)) {
        return kFirmwareImageNewer;
    }
    return kFirmwareBoardCurrent;
}

std::string FirmwareVersionText(const FirmwareVersion& version) {
    char text[64];
    std::snprintf(text, sizeof text, "Firmware version: %d.%d.%d", version.major, version.minor,
                  version.build);
    return text;
}

}  // namespace zelvo
