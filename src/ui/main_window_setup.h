#pragma once

#include <cstdint>
#include <string>

#include "platform/diagnostics.h"
#include "platform/resources.h"
#include "ui/message_log_ports.h"

namespace zelvo {

// The main window's class icon.
inline constexpr uint16_t kMainWindowIconId = 3;

// The wiring instructions: receiver board (edit 55) and controller board (edit 54).
inline constexpr uint16_t kReceiverInstructionsResource = 1993;
inline constexpr uint16_t kControllerInstructionsResource = 19959;
// Each text goes through a zero-filled buffer of this size.
inline constexpr size_t kInstructionBufferBytes = 4096;

// The template caption with the program version filled into its "%d" places; a caption without
// "%" is kept as it is. At most 99 characters, as the caption buffer holds.
std::string FormatWindowCaption(const std::string& templateCaption);

// A wiring text as the edit shows it: the resource up to its end (it carries no terminating
// zero), cut where a zero byte would end it and to what the buffer holds with its terminator.
// Empty when the resource is missing.
std::string InstructionText(const Resources& resources, uint16_t resourceId);

// The picture viewer is built into the program; it counts as found when the view connected one.
// With diagnostics on, the lookup writes where each of its two entry points was found.
void TracePictureViewerLookup(const Diagnostics& diagnostics, const PictureViewer* viewer);

}  // namespace zelvo
