/*
 * Supplies plain images by resource number, from the program's resources or from one file already
 * in memory.
 */
#include "firmware/image_version.h"
#include "firmware/upgrade_context.h"

namespace zelvo {

FirmwareImages EmbeddedFirmwareImages(const Resources& resources) {
    // Keeps a reference, so `resources` must outlive the result.
    return {[&resources](uint16_t id) { return ReadFirmwareResource(resources, id); }, true};
}

FirmwareImages FirmwareImageFile(std::vector<uint8_t> plain) {
    // Ignores the number: each call returns a copy of the same file.
    return {[plain = std::move(plain)](uint16_t) -> std::optional<std::vector<uint8_t>> {
                return plain;
            },
            false};
}

}  // namespace zelvo
