#include "firmware/upload_layout.h"

#include <algorithm>

#include "devicelink/device_link.h"
#include "firmware/board_family.h"
#include "firmware/checksums.h"
#include "firmware/markers.h"
#include "firmware/settings_block.h"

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
            return offset > 0x6000 || (offset >= kVersionBlockOffset && offset <= 31);
        case UploadLayoutKind::A:
            return offset > 0x6002;
        case UploadLayoutKind::L:
            return offset > 0x2002;
        case UploadLayoutKind::U:
            break;
    }
    // The marker lies in the application, which starts at the same place in image and flash.
    return offset >= kApplicationAddressU;
}

}  // namespace

ApplicationLayout ApplicationLayoutFor(const BoardIdentity& board) {
    if (IsTypeR(board) || IsTypeCtoF(board)) {
        return {.kind = UploadLayoutKind::R,
                .searchWindow = kFamilyRProgramBytes,
                .partBeforeMarker = kVersionBlockOffset,
                .checksum = ChecksumKind::SwappedWord,
                .partPastEndMarker = 4,
                .alignment = kFlashPageBytes,
                .chunkBytes = 256,
                .pieces = {.count = 8, .bytes = 32, .buffer = kWriteBufferR, .stride = 32},
                .eraseStep = kFlashPageBytes,
                .checksumArea = kSettingsAreaAddressR};
    }
    if (IsTypeUBI(board)) {
        return {.kind = UploadLayoutKind::U,
                .searchWindow = kFamilyUProgramBytes,
                .partBeforeMarker = 2,
                .checksum = ChecksumKind::Word,
                .partPastEndMarker = 2,
                .alignment = kFlashPageBytes,
                .chunkBytes = kMemMaxWriteBytes,
                .pieces = {.count = 1,
                           .bytes = kMemMaxWriteBytes,
                           .buffer = DeviceLink::WriteGroupFor(board).bufferAddress,
                           .stride = 0},
                .eraseStep = kFlashPageBytes,
                .checksumArea = std::nullopt};
    }
    if (board.BoardType() == 'A') {
        return {.kind = UploadLayoutKind::A,
                .searchWindow = kFamilyLProgramBytes,
                .partBeforeMarker = kVersionBlockOffset,
                .checksum = ChecksumKind::Word,
                .partPastEndMarker = 4,
                .alignment = kFlashPageBytesA,
                .chunkBytes = 256,
                .pieces = {.count = 32,
                           .bytes = kMemMaxWriteBytes,
                           .buffer = kWriteBufferA,
                           .stride = kMemMaxWriteBytes},
                .eraseStep = kFlashPageBytesA,
                .checksumArea = kSettingsAreaAddressA};
    }
    return {.kind = UploadLayoutKind::L,
            .searchWindow = kFamilyLProgramBytes,
            .partBeforeMarker = 8,
            .checksum = ChecksumKind::Word,
            .partPastEndMarker = 4,
            .alignment = kFlashPageBytesL,
            .chunkBytes = 64,
            .pieces = {.count = 8,
                       .bytes = kMemMaxWriteBytes,
                       .buffer = kWriteBufferL,
                       .stride = kMemMaxWriteBytes},
            .eraseStep = kFlashPageBytesL,
            .checksumArea = kSettingsAreaAddressL};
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
                plan.alignedStart +
                (plan.alignedStart < 0x7000 ? kApplicationAddressR : 0x80000000u));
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
            // The progress window names the whole program memory.
            plan.shownByteCount = static_cast<int32_t>(kFamilyUProgramBytes);
            break;
    }
    return plan;
}

BootloaderLayout BootloaderLayoutFor(const BoardIdentity& board) {
    if (IsTypeR(board) || IsTypeCtoF(board)) {
        return {.searchWindow = kFamilyRProgramBytes,
                .partStart = 0x2000,
                .checksum = ChecksumKind::SwappedWord,
                .boardAddress = kBootloaderAddress,
                .chunkBytes = 256,
                .pieces = {.count = 8, .bytes = 32, .buffer = kWriteBufferR, .stride = 32},
                .eraseStep = kFlashPageBytes,
                .checksumArea = kSettingsAreaAddressR,
                .familyR = true};
    }
    return {.searchWindow = kFamilyLProgramBytes,
            .partStart = 0,
            .checksum = ChecksumKind::Word,
            .boardAddress = kBootloaderAddress,
            .chunkBytes = 64,
            .pieces = {.count = 8,
                       .bytes = kMemMaxWriteBytes,
                       .buffer = kWriteBufferL,
                       .stride = kMemMaxWriteBytes},
            .eraseStep = kFlashPageBytesL,
            .checksumArea = kSettingsAreaAddressL,
            .familyR = false};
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
