#include "firmware/upload_layout.h"

#include <algorithm>

#include "devicelink/device_link.h"
#include "firmware/checksums.h"
#include "firmware/markers.h"

namespace zelvo {

namespace {

uint16_t Sum(ChecksumKind kind, const FirmwareImage& image, size_t start, size_t end) {
    return kind == ChecksumKind::SwappedWord ? SwappedWordSum16(image.bytes, start, end)
                                             : WordSum16(image.bytes, start, end);
}

std::optional<size_t> FindIn(const FirmwareImage& image, uint16_t word, size_t window) {
    return FindMarker(image.bytes, 0, word, word, std::min(window, image.bytes.size()));
}

bool OffsetAccepted(UploadLayoutKind kind, size_t offset) {
    switch (kind) {
        case UploadLayoutKind::R:
            // Images that start with the application carry the version block 20 bytes in.
            return offset > 0x6000 || (offset >= 20 && offset <= 31);
        case UploadLayoutKind::A:
            return offset > 0x6002;
        case UploadLayoutKind::L:
            return offset > 0x2002;
        case UploadLayoutKind::U:
            break;
    }
    return offset >= 0x2000;
}

}  // namespace

ApplicationLayout ApplicationLayoutFor(const BoardIdentity& board) {
    if (IsTypeR(board) || IsTypeCtoF(board)) {
        return {UploadLayoutKind::R, 0x40000, 20,        ChecksumKind::SwappedWord, 4, 512, 256,
                {8, 32, 0x5000, 32}, 512,     0x8003F000};
    }
    if (IsTypeUBI(board)) {
        const uint32_t buffer = DeviceLink::WriteGroupFor(board).bufferAddress;
        return {UploadLayoutKind::U, 0x7FFF, 2,           ChecksumKind::Word, 2, 512, 8,
                {1, 8, buffer, 0},   512,    std::nullopt};
    }
    if (board.BoardType() == 'A') {
        return {UploadLayoutKind::A,    0x20000, 20,     ChecksumKind::Word, 4, 4096, 256,
                {32, 8, 0x40004200, 8}, 4096,    0x38000};
    }
    return {UploadLayoutKind::L, 0x20000, 8,      ChecksumKind::Word, 4, 1024, 64,
            {8, 8, 0xED200, 8},  1024,    0xE0000};
}

std::optional<ApplicationPlan> PlanApplicationUpload(const ApplicationLayout& layout,
                                                     const FirmwareImage& image) {
    std::optional<size_t> marker;
    if (layout.kind == UploadLayoutKind::U) {
        marker = FindIn(image, APP_START_MARK, layout.searchWindow);
    }
    if (!marker) {
        marker = FindIn(image, VERSION_MARK, layout.searchWindow);
    }
    const std::optional<size_t> endMarker = FindIn(image, APP_END_MARK, layout.searchWindow);
    if (!marker || !endMarker) {
        return std::nullopt;
    }
    ApplicationPlan plan;
    plan.markerOffset =
        layout.kind == UploadLayoutKind::U ? static_cast<uint16_t>(*marker) : *marker;
    if (!OffsetAccepted(layout.kind, plan.markerOffset)) {
        return std::nullopt;
    }
    plan.endMarkerOffset = *endMarker;
    plan.partStart = plan.markerOffset - layout.partBeforeMarker;
    const size_t partEnd = plan.endMarkerOffset + layout.partPastEndMarker;
    plan.checksum = Sum(layout.checksum, image, plan.partStart, partEnd);
    plan.alignedStart = plan.partStart / layout.alignment * layout.alignment;
    const int64_t aligned = static_cast<int64_t>(plan.alignedStart);
    switch (layout.kind) {
        case UploadLayoutKind::R:
            plan.byteCount = static_cast<int32_t>(static_cast<int64_t>(partEnd) - aligned);
            plan.firstAddress = static_cast<uint32_t>(
                plan.alignedStart + (plan.alignedStart < 0x7000 ? 0x80007000u : 0x80000000u));
            plan.shownByteCount = plan.byteCount;
            break;
        case UploadLayoutKind::A:
            plan.byteCount = static_cast<int32_t>(static_cast<int64_t>(partEnd) - aligned);
            plan.firstAddress = static_cast<uint32_t>(plan.alignedStart);
            plan.shownByteCount = plan.byteCount;
            break;
        case UploadLayoutKind::L:
            plan.byteCount = static_cast<int32_t>(static_cast<int64_t>(image.length) - aligned);
            plan.firstAddress = static_cast<uint32_t>(plan.alignedStart);
            plan.shownByteCount = static_cast<int32_t>(image.length);
            break;
        case UploadLayoutKind::U:
            // The board's loader wants 16 bytes past the end of the part as well.
            plan.byteCount = static_cast<int32_t>(static_cast<int64_t>(partEnd) - aligned + 16);
            plan.firstAddress = static_cast<uint16_t>(plan.alignedStart);
            plan.shownByteCount = 32767;
            break;
    }
    return plan;
}

BootloaderLayout BootloaderLayoutFor(const BoardIdentity& board) {
    if (IsTypeR(board) || IsTypeCtoF(board)) {
        return {0x40000,    0x2000,     ChecksumKind::SwappedWord,
                0x80038000, 256,        {8, 32, 0x5000, 32},
                512,        0x8003F000, true};
    }
    return {0x20000, 0,    ChecksumKind::Word, 0x80038000, 64, {8, 8, 0xED200, 8}, 1024,
            0xE0000, false};
}

std::optional<BootloaderPlan> PlanBootloaderUpload(const BootloaderLayout& layout,
                                                   const FirmwareImage& image) {
    const std::optional<size_t> endMarker = FindIn(image, BOOT_END_MARK, layout.searchWindow);
    if (!endMarker) {
        return std::nullopt;
    }
    BootloaderPlan plan;
    plan.endMarkerOffset = *endMarker;
    plan.checksum = Sum(layout.checksum, image, layout.partStart, *endMarker + 4);
    plan.byteCount = static_cast<int32_t>(static_cast<int64_t>(*endMarker) + 6 -
                                          static_cast<int64_t>(layout.partStart));
    return plan;
}

}  // namespace zelvo
