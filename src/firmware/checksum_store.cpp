#include "firmware/checksum_store.h"

#include <algorithm>
#include <array>

#include "firmware/settings_block.h"
#include "platform/byte_order.h"

namespace zelvo {

namespace {

using Area = std::array<uint8_t, kSettingsAreaBytes>;

// Family R boards erase their settings area page by page.
constexpr uint32_t kFamilyRAreaPages = kSettingsAreaBytes / kFlashPageBytes;

// How an area goes back to the board: erased in `erasePages` pages of 512 bytes (or one erase),
// then in groups of `groupBytes`, each loaded into the write buffer as 8-byte pieces and
// committed to its place.
struct WriteBack {
    uint32_t erasePages;
    uint32_t groupBytes;
    uint32_t buffer;
};

// Every command goes out whatever the one before answered, as the boards expect the whole
// sequence; a refused one still makes the store fail, since the board would then hold a
// checksum that is not the one of its firmware.
bool WriteAreaBack(DeviceLink& link, uint32_t area, const Area& bytes, const WriteBack& how) {
    bool ok = true;
    for (uint32_t page = 0; page < how.erasePages; ++page) {
        ok &= link.USBFlashCommand(MEM_ERASE, {}, area + kFlashPageBytes * page, 0);
    }
    for (uint32_t group = 0; group < kSettingsAreaBytes; group += how.groupBytes) {
        for (uint32_t piece = 0; piece < how.groupBytes; piece += kMemMaxWriteBytes) {
            ok &= link.USBFlashCommand(
                MEM_WRITE,
                std::span<const uint8_t>(bytes).subspan(group + piece, kMemMaxWriteBytes),
                how.buffer + piece, kMemMaxWriteBytes);
        }
        ok &= link.USBFlashCommand(MEM_COMMIT, {}, area + group, how.groupBytes);
    }
    return ok;
}

// The value word of the block with `tag`; none when the chain has no such block or its value
// would lie outside the area.
std::optional<size_t> ValueOffset(const Area& bytes, uint16_t tag) {
    const std::optional<size_t> data = FindSettingsBlock(bytes, tag).data;
    if (!data || *data + 2 > bytes.size()) {
        return std::nullopt;
    }
    return data;
}

bool ReadArea(DeviceLink& link, uint32_t area, Area& bytes) {
    return link.USBFlashRead(area, bytes);
}

}  // namespace

bool StoreApplicationChecksum(UpgradeContext& context, UploadLayoutKind kind, uint32_t area,
                              uint16_t checksum) {
    DeviceLink& link = context.link;
    Area bytes{};
    if (kind != UploadLayoutKind::L) {
        bytes.fill(0xFF);
    }
    if (!ReadArea(link, area, bytes)) {
        return false;
    }
    if (GetLe16(bytes, 0) != ProfileImage::kTagHead) {
        if (kind == UploadLayoutKind::R) {
            WriteDefaultHead(bytes);
        } else {
            PutLe16(bytes, 0, ProfileImage::kTagHead);
        }
    }
    const std::optional<size_t> value = ValueOffset(bytes, ProfileImage::kTagAppChecksum);
    if (!value) {
        return true;
    }
    PutLe16(bytes, *value, checksum);
    switch (kind) {
        case UploadLayoutKind::R: {
            const bool written =
                WriteAreaBack(link, area, bytes, {kFamilyRAreaPages, 256, kWriteBufferR});
            // The board's own copy, read back, is what counts.
            return ReadArea(link, area, bytes) && written;
        }
        case UploadLayoutKind::A:
            return WriteAreaBack(link, area, bytes, {1, kSettingsAreaBytes, kWriteBufferA});
        case UploadLayoutKind::L:
        case UploadLayoutKind::U:
            break;
    }
    return WriteAreaBack(link, area, bytes, {1, kMemMaxWriteBytes, kWriteBufferL});
}

bool StoreBootloaderChecksum(UpgradeContext& context, const BootloaderLayout& layout,
                             uint16_t checksum) {
    DeviceLink& link = context.link;
    Area bytes{};
    if (!ReadArea(link, layout.checksumArea, bytes)) {
        return false;
    }
    if (!layout.familyR) {
        PutLe16(bytes, 0, ProfileImage::kTagHead);
    } else if (GetLe16(bytes, 0) != ProfileImage::kTagHead) {
        WriteDefaultHead(bytes);
    }
    if (const std::optional<size_t> value = ValueOffset(bytes, ProfileImage::kTagBootChecksum)) {
        PutLe16(bytes, *value, checksum);
    } else {
        const std::optional<size_t> end = FindChainEnd(bytes);
        // Block, new end tag and, on family R, the end's length word.
        const size_t needed = ProfileImage::kValueBlockLength + (layout.familyR ? 4 : 2);
        if (!end || *end + needed > bytes.size()) {
            return true;
        }
        PutLe16(bytes, *end, ProfileImage::kTagBootChecksum);
        PutLe16(bytes, *end + 2, ProfileImage::kValueBlockLength);
        PutLe16(bytes, *end + 4, checksum);
        PutLe16(bytes, *end + 6, ProfileImage::kTagEnd);
        if (layout.familyR) {
            PutLe16(bytes, *end + 8, 0xFFFF);
        }
    }
    const uint32_t erasePages = layout.familyR ? kFamilyRAreaPages : 1;
    return WriteAreaBack(link, layout.checksumArea, bytes,
                         {erasePages, kMemMaxWriteBytes, layout.pieces.buffer});
}

}  // namespace zelvo
