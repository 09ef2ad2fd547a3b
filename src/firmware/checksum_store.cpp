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

void WriteAreaBack(DeviceLink& link, uint32_t area, std::span<const uint8_t> bytes,
                   const ChecksumAreaWriteBack& how) {
    for (uint32_t page = 0; page < how.erasePages; ++page) {
        link.USBFlashCommand(MEM_ERASE, {}, area + kFlashPageBytes * page, 0);
    }
    for (uint32_t group = 0; group < kSettingsAreaBytes; group += how.groupBytes) {
        for (uint32_t piece = 0; piece < how.groupBytes; piece += kMemMaxWriteBytes) {
            link.USBFlashCommand(MEM_WRITE, bytes.subspan(group + piece, kMemMaxWriteBytes),
                                 how.buffer + piece, kMemMaxWriteBytes);
        }
        link.USBFlashCommand(MEM_COMMIT, {}, area + group, how.groupBytes);
    }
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

// A store whose write-back did not read back as written leaves the board with a checksum that is
// not the one of its firmware: its loader may then refuse the application.
// On family R boards the area also holds the board's sets (`holdsSets`): from its erase until it
// reads back as written, they are only in the backup taken before the update.
bool WriteBackStore(UpgradeContext& context, uint32_t area, const Area& bytes,
                    const ChecksumAreaWriteBack& how, uint16_t tag, bool holdsSets) {
    context.settingsAreaOpen = holdsSets;
    if (WriteChecksumAreaChecked(context.link, area, bytes, how)) {
        context.settingsAreaOpen = false;
        return true;
    }
    context.diagnostics.Trace(
        "Checksum store: the area at 0x%08X did not read back as written "
        "(tag %u)\n",
        static_cast<unsigned>(area), static_cast<unsigned>(tag));
    return false;
}

}  // namespace

ChecksumAreaWriteBack ChecksumAreaWriteBackFor(UploadLayoutKind kind) {
    switch (kind) {
        case UploadLayoutKind::R:
            return {kFamilyRAreaPages, 256, kWriteBufferR};
        case UploadLayoutKind::A:
            return {1, kSettingsAreaBytes, kWriteBufferA};
        case UploadLayoutKind::L:
        case UploadLayoutKind::U:
            break;
    }
    return {1, kMemMaxWriteBytes, kWriteBufferL};
}

bool WriteChecksumAreaChecked(DeviceLink& link, uint32_t area, std::span<const uint8_t> bytes,
                              const ChecksumAreaWriteBack& how) {
    if (bytes.size() != kSettingsAreaBytes) {
        return false;
    }
    WriteAreaBack(link, area, bytes, how);
    Area readBack{};
    return ReadArea(link, area, readBack) &&
           std::equal(bytes.begin(), bytes.end(), readBack.begin());
}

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
    if (const auto& before = context.areaBefore;
        before && before->address == area && before->bytes.size() == bytes.size()) {
        std::copy(before->bytes.begin(), before->bytes.end(), bytes.begin());
        context.diagnostics.Trace(
            "Checksum store: the area at 0x%08X starts from the backup taken before the update "
            "that did not finish\n",
            static_cast<unsigned>(area));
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
        // Without the block the loader finds no checksum to check the new application against.
        context.diagnostics.Trace("Checksum store: the area at 0x%08X has no tag-2 block\n",
                                  static_cast<unsigned>(area));
        return false;
    }
    PutLe16(bytes, *value, checksum);
    return WriteBackStore(context, area, bytes, ChecksumAreaWriteBackFor(kind),
                          ProfileImage::kTagAppChecksum, kind == UploadLayoutKind::R);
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
    return WriteBackStore(context, layout.checksumArea, bytes,
                          {erasePages, kMemMaxWriteBytes, layout.pieces.buffer},
                          ProfileImage::kTagBootChecksum, layout.familyR);
}

}  // namespace zelvo
