// ELF files as the family R (big-endian) and family L (little-endian) upload loads them: every
// input is tried in both byte orders, then searched for the version and the info block, and the
// info block rewritten as the bootloader update does.
#include <optional>

#include "devicelink/board_identity.h"
#include "firmware/board_family.h"
#include "firmware/elf_image.h"
#include "firmware/image_version.h"
#include "firmware/info_block_rewrite.h"
#include "firmware/markers.h"
#include "firmware/upgrade_request.h"
#include "fuzz/fuzz_support.h"
#include "platform/diagnostics.h"

namespace zelvo {
namespace {

void LoadAs(std::span<const uint8_t> file, BoardFamily family) {
    static const Diagnostics diagnostics(nullptr);
    static_cast<void>(PlainImageVersion(file, family, diagnostics));

    std::optional<FirmwareImage> image = LoadElfImage(file, family);
    if (!image) {
        return;
    }
    fuzz::Check(image->bytes.size() == FirmwareBufferSize(family),
                "the image lives in the family's buffer");
    fuzz::Check(image->length <= image->bytes.size(), "the length stays in the buffer");

    const std::optional<size_t> info = FindMarker(image->Content(), INFO_MARK);
    if (!info || !InfoBlockFits(image->bytes, *info)) {
        return;
    }
    BoardIdentity board;
    UpgradeRequest request;
    request.flags = UPG_SERIAL;
    request.serialNumber = static_cast<uint16_t>(file.size());
    const bool rewritten = family == BoardFamily::R
                               ? RewriteInfoBlockR(image->bytes, *info, board, request)
                               : RewriteInfoBlockL(image->bytes, *info, board, request);
    fuzz::Check(rewritten, "an info block that fits is rewritten");
}

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    const std::span<const uint8_t> file = fuzz::Bytes(data, size);
    fuzz::Check(!LoadElfImage(file, BoardFamily::U), "family U takes no ELF file");
    LoadAs(file, BoardFamily::R);
    LoadAs(file, BoardFamily::L);
    return 0;
}
