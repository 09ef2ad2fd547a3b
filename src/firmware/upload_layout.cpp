/*
 * Works out, without sending anything, which bytes of a firmware image go to which flash addresses
 * for each board layout. A layout holds the fixed numbers of a board kind; a plan combines it with
 * the marks found in one image to give the start, length and checksum of the upload. The
 * application plan is then widened to the pages it would erase, so that UploadApplication can
 * refuse an image that reaches outside the application area before the board is touched. Callers
 * must pass a plan together with the layout it was made from.
 */
#include "firmware/upload_layout.h"

#include <algorithm>
#include <cstdio>

#include "devicelink/device_link.h"
#include "firmware/board_family.h"
#include "firmware/checksums.h"
#include "firmware/markers.h"
#include "firmware/settings_block.h"
#include "platform/byte_order.h"

namespace zelvo {

namespace {

// SwappedWord is used by the family R layouts, Word by all the others here.
uint16_t Sum(ChecksumKind kind, const FirmwareImage& image, size_t start, size_t end) {
    return kind == ChecksumKind::SwappedWord ? SwappedWordSum16(image.bytes, start, end)
                                             : WordSum16(image.bytes, start, end);
}

// The window is cut to the image size, so a short image is searched only as far as it goes: 0x5000
// bytes with a window of 0x8000 are searched up to 0x5000. A mark beyond the window counts as
// absent.
std::optional<size_t> FindIn(const FirmwareImage& image, uint16_t word, size_t window) {
    return FindMarker(image.bytes, 0, word, word, std::min(window, image.bytes.size()));
}

// Rejects marks found where the layout's application cannot lie. For R, A and L the lower limits
// also keep the later subtraction of partBeforeMarker from going below zero.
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
    const BoardModel& model = BoardModelOf(board);
    const ApplicationArea area{model.application.address,
                               static_cast<uint32_t>(model.application.End())};
    const uint32_t settings = model.settings.area.address;
    switch (model.layout) {
        case UploadLayoutKind::R:
            // The pieces of a chunk add up to chunkBytes, here 8 pieces of 32 bytes for 256.
            // Change the two together.
            return {.kind = UploadLayoutKind::R,
                    .area = area,
                    .searchWindow = kFamilyRProgramBytes,
                    .partBeforeMarker = kVersionBlockOffset,
                    .checksum = ChecksumKind::SwappedWord,
                    .partPastEndMarker = 4,
                    .alignment = kFlashPageBytes,
                    .chunkBytes = 256,
                    .pieces = {.count = 8, .bytes = 32, .buffer = kWriteBufferR, .stride = 32},
                    .eraseStep = kFlashPageBytes,
                    .checksumArea = settings};
        case UploadLayoutKind::U:
            // No checksum area: UploadApplication writes the sum into a slot of the image itself,
            // so it travels with the chunks instead of being stored afterwards.
            return {.kind = UploadLayoutKind::U,
                    .area = area,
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
        case UploadLayoutKind::A:
            return {.kind = UploadLayoutKind::A,
                    .area = area,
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
                    .checksumArea = settings};
        case UploadLayoutKind::L:
            break;
    }
    // The L layout stands after the switch, so the function returns a layout for any value of
    // model.layout.
    return {.kind = UploadLayoutKind::L,
            .area = area,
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
            .checksumArea = settings};
}

// Gives nothing when the start or end mark is not found in the window or the start mark lies at an
// offset the layout does not accept. It does not check the flash area; FitsApplicationArea does
// that with the finished plan.
std::optional<ApplicationPlan> PlanApplicationUpload(const ApplicationLayout& layout,
                                                     const FirmwareImage& image) {
    std::optional<size_t> marker;
    if (layout.kind == UploadLayoutKind::U) {
        marker = FindIn(image, APP_START_MARK, layout.searchWindow);
    }
    // For family U this is the fallback when the image has no APP_START_MARK; for the other kinds
    // it is the only search for the start.
    if (!marker) {
        marker = FindIn(image, VERSION_MARK, layout.searchWindow);
    }
    const std::optional<size_t> endMarker = FindIn(image, APP_END_MARK, layout.searchWindow);
    if (!marker || !endMarker) {
        return std::nullopt;
    }
    ApplicationPlan plan;
    // Family U keeps only the low 16 bits of the offset, and the acceptance test and all later
    // positions use that shortened value.
    plan.markerOffset =
        layout.kind == UploadLayoutKind::U ? static_cast<uint16_t>(*marker) : *marker;
    if (!OffsetAccepted(layout.kind, plan.markerOffset)) {
        return std::nullopt;
    }
    plan.endMarkerOffset = *endMarker;
    // The mark does not stand at the very start of the part, so the start is moved back by the
    // layout's distance, 8 bytes for L. The checksum begins here, not at the aligned start.
    plan.partStart = plan.markerOffset - layout.partBeforeMarker;
    plan.partEnd = plan.endMarkerOffset + layout.partPastEndMarker;
    const size_t partEnd = plan.partEnd;
    // Rounded down because flash is erased in whole pages: with an alignment of 512, a part
    // starting at 0x2A10 is sent from 0x2A00. The bytes between are sent but not summed.
    plan.alignedStart = plan.partStart / layout.alignment * layout.alignment;
    if (layout.kind == UploadLayoutKind::U) {
        // The loader sums the part with its checksum slot still 0, whatever the image holds there.
        FirmwareImage cleared = image;
        // The slot is counted from the aligned start, and UploadApplication must use the same
        // position when it puts the sum in. Clearing it in a copy leaves the caller's image as it
        // was; a slot that does not fit in the image is skipped.
        const size_t slot = plan.alignedStart + kFamilyUChecksumOffset;
        if (slot + 2 <= cleared.bytes.size()) {
            PutLe16(cleared.bytes, slot, 0);
        }
        plan.checksum = Sum(layout.checksum, cleared, plan.partStart, partEnd);
    } else {
        plan.checksum = Sum(layout.checksum, image, plan.partStart, partEnd);
    }
    // Signed, so that an end lying before the start gives a negative count instead of a huge one.
    const int64_t aligned = static_cast<int64_t>(plan.alignedStart);
    switch (layout.kind) {
        case UploadLayoutKind::R:
            plan.byteCount = static_cast<int32_t>(static_cast<int64_t>(partEnd) - aligned);
            // The start in the image decides the address. An aligned start of 0 goes to
            // kApplicationAddressR itself, while 0x7000 and above get 0x80000000 added, so 0x7000
            // becomes 0x80007000.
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
            // Sends everything up to the end of the image, not just to the end mark, although the
            // checksum still stops at partEnd. The shown count is the whole image, including what
            // lies before the aligned start.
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

// Gives the half-open flash range the upload touches, which is wider than the part: the last chunk
// counts in full and both ends are widened to erase pages. With a start of 0x6000, 1100 bytes,
// chunks of 256 and an erase step of 0x400, 5 chunks end at 0x6500 and the range is 0x6000 to
// 0x6800.
FlashReach ApplicationUploadReach(const ApplicationLayout& layout, const ApplicationPlan& plan) {
    const uint64_t step = layout.eraseStep;
    const uint64_t chunk = layout.chunkBytes;
    const uint64_t first = plan.firstAddress;
    // A zero or negative count gives no chunks; cast to unsigned, a negative one would become
    // enormous.
    const uint64_t chunks =
        plan.byteCount > 0 ? (static_cast<uint64_t>(plan.byteCount) + chunk - 1) / chunk : 0;
    const uint64_t sentEnd = first + chunks * chunk;
    if (chunks == 0) {
        return {first, first};
    }
    return {first / step * step, (sentEnd + step - 1) / step * step};
}

bool FitsApplicationArea(const ApplicationLayout& layout, const ApplicationPlan& plan) {
    const FlashReach reach = ApplicationUploadReach(layout, plan);
    // The end is exclusive on both sides, so a reach that ends exactly at the area's end still
    // fits.
    return reach.begin >= layout.area.begin && reach.end <= layout.area.end;
}

std::string OutsideApplicationAreaText(const ApplicationLayout& layout,
                                       const ApplicationPlan& plan) {
    const FlashReach reach = ApplicationUploadReach(layout, plan);
    // Turns the part's end from an image offset into a flash address: with aligned start 0x7000
    // sent to 0x80007000, an end at 0x9004 becomes 0x80009004.
    const uint64_t partEnd =
        static_cast<uint64_t>(plan.firstAddress) + plan.partEnd - plan.alignedStart;
    char text[400];
    std::snprintf(text, sizeof text,
                  "The firmware image does not fit this board: its application ends at 0x%llX "
                  "and its upload would erase and write 0x%llX to 0x%llX, but the board's "
                  "application area is 0x%X to 0x%X (beyond it lie the loader and the board's "
                  "settings).\nNothing was sent to the board; it is unchanged.",
                  static_cast<unsigned long long>(partEnd),
                  static_cast<unsigned long long>(reach.begin),
                  static_cast<unsigned long long>(reach.end), layout.area.begin, layout.area.end);
    return text;
}

// Any family other than R gets the second layout. Both write to kBootloaderAddress, but the R
// image holds its loader part at 0x2000 and the other at 0.
BootloaderLayout BootloaderLayoutFor(const BoardIdentity& board) {
    if (BoardFamilyOf(board) == BoardFamily::R) {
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
    // Two bytes more are sent than are summed. For R with the end mark at 0x2FF8, the sum is given
    // 0x2FFC as its end, while the upload runs to 0x2FFE, which makes 0xFFE bytes from 0x2000.
    plan.byteCount = static_cast<int32_t>(static_cast<int64_t>(*endMarker) + 6 -
                                          static_cast<int64_t>(layout.partStart));
    return plan;
}

}  // namespace zelvo
