/*
 * Tells whether this build embeds sample images and whether given program bytes carry the sample
 * text.
 */
#include "firmware/sample_images.h"

#include <algorithm>

#ifndef ZELVO_FIRMWARE_IS_SAMPLE
#error "the build says whether the embedded firmware images are the samples"
#endif

namespace zelvo {

bool EmbeddedFirmwareIsSample() {
    return ZELVO_FIRMWARE_IS_SAMPLE != 0;
}

bool IsSampleFirmwareImage(std::span<const uint8_t> programBytes) {
    const auto text = std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(kSampleImageText.data()), kSampleImageText.size());
    // The text may start at any offset; search returns the end iterator when it is absent, so
    // empty input gives false.
    return std::search(programBytes.begin(), programBytes.end(), text.begin(), text.end()) !=
           programBytes.end();
}

}  // namespace zelvo
