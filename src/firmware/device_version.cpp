/*
 * Joins the version reader, which knows only an identity and a read function, to a live device
 * link. Each DeviceLink overload passes the link's identity and a reader over it to the overload
 * that does the work.
 */
#include "firmware/device_version.h"

#include <span>

#include "form/templates.h"

namespace zelvo {

BoardMemoryRead LinkMemoryRead(DeviceLink& link) {
    // Holds the link by reference, so the returned reader must not outlive it.
    return [&link](uint32_t address, size_t count, uint8_t* dest) {
        return link.USBFlashRead(address, std::span<uint8_t>(dest, count));
    };
}

std::optional<FirmwareVersion> ReadBoardVersion(DeviceLink& link) {
    return ReadBoardVersion(link.Identity(), LinkMemoryRead(link));
}

bool BoardVersionMissing(DeviceLink& link) {
    return BoardVersionMissing(link.Identity(), LinkMemoryRead(link));
}

int16_t CompareFirmwareVersions(DeviceLink& link, const Resources& resources,
                                const Diagnostics& diagnostics) {
    return CompareFirmwareVersions(link.Identity(), LinkMemoryRead(link), resources, diagnostics);
}

bool ShowFirmwareVersion(DeviceLink& link, Form& mainWindow) {
    const std::optional<FirmwareVersion> version = ReadBoardVersion(link);
    if (!version) {
        return false;
    }
    return mainWindow.SetText(kFirmwareVersionTextId, FirmwareVersionText(*version));
}

}  // namespace zelvo
