#pragma once

#include <cstdint>
#include <optional>

#include "devicelink/device_link.h"
#include "firmware/board_version.h"
#include "firmware/firmware_version.h"
#include "form/form.h"
#include "platform/diagnostics.h"
#include "platform/resources.h"

namespace zelvo {

// The board's memory as the version reader sees it: USBFlashRead over the link. The first read
// of a session also runs discovery, so the identity the reader looks at is the link's own.
BoardMemoryRead LinkMemoryRead(DeviceLink& link);

// The version of the firmware on the board behind `link`.
std::optional<FirmwareVersion> ReadBoardVersion(DeviceLink& link);

// The board answers but its version block cannot be found: its loader holds no application it
// starts (BoardVersionMissing).
bool BoardVersionMissing(DeviceLink& link);

// Board first, then the image the program carries for it; the codes of
// CompareFirmwareVersions(board, image).
int16_t CompareFirmwareVersions(DeviceLink& link, const Resources& resources,
                                const Diagnostics& diagnostics);

// Reads the board's version and shows it as "Firmware version: major.minor.build" in control
// 9106 of the main window; when the version cannot be read the control keeps its text. True when
// the text was set.
bool ShowFirmwareVersion(DeviceLink& link, Form& mainWindow);

}  // namespace zelvo
