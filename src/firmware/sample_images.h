#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zelvo {

// We have no board firmware of our own: unless the build is given real images, it embeds sample
// images made by resources/firmware/make_sample_images.cpp. They have every marker and block the
// tool looks for, but their program bytes are a fill pattern and this text, so they must never be
// written to a real board. They serve the simulated boards.
inline constexpr std::string_view kSampleImageText = "ZELVO SAMPLE IMAGE - NOT FOR HARDWARE";

// True when this build embeds the sample images (no ZELVO_FIRMWARE_DIR given to the build).
bool EmbeddedFirmwareIsSample();

// True when program bytes carry the sample text: an ELF file or FirmwareImage as it is, an
// Intel-HEX image after conversion (ConvertHexProgram).
bool IsSampleFirmwareImage(std::span<const uint8_t> programBytes);

}  // namespace zelvo
