#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "devicelink/board_identity.h"
#include "devicelink/board_models.h"
#include "devicelink/protocol.h"
#include "firmware/firmware_image.h"

namespace zelvo {

enum class ChecksumKind { Word, SwappedWord };

// How far into the application part the version block lies on families R and A.
inline constexpr size_t kVersionBlockOffset = 20;
// Family U boards keep the application checksum in the word this far into the first flash page
// of the application part.
inline constexpr size_t kFamilyUChecksumOffset = 10;

// How a chunk reaches the board's write buffer: `count` MEM_WRITE pieces of `bytes` each, the
// i-th to `buffer` + `stride` * i.
struct PieceLayout {
    uint32_t count;
    uint32_t bytes;
    uint32_t buffer;
    uint32_t stride;
};

// The stretch of flash a board's application may occupy, [begin, end): below it lies the loader,
// above it the settings area (family U: then the radio binding page) and, on family R, the
// upgradable part of the loader.
struct ApplicationArea {
    uint32_t begin;
    uint32_t end;
};

struct ApplicationLayout {
    UploadLayoutKind kind;
    ApplicationArea area;
    size_t searchWindow;
    // Distance of the part start before the start marker.
    size_t partBeforeMarker;
    ChecksumKind checksum;
    // How far the part (and the checksum) reaches past the end marker.
    size_t partPastEndMarker;
    uint32_t alignment;
    uint32_t chunkBytes;
    PieceLayout pieces;
    uint32_t eraseStep;
    // Settings area whose tag-2 block takes the checksum; none: the checksum goes into the image.
    std::optional<uint32_t> checksumArea;
};

// The layout and application area of the board's model. The U layout's write buffer depends on
// the board's variant.
ApplicationLayout ApplicationLayoutFor(const BoardIdentity& board);

// What an application upload will do with an image; none when the image has no part the layout
// accepts, and then nothing reaches the board.
struct ApplicationPlan {
    size_t markerOffset = 0;
    size_t endMarkerOffset = 0;
    size_t partStart = 0;
    size_t alignedStart = 0;
    uint16_t checksum = 0;
    // Offset of the end of the application part (end marker and the bytes the part keeps past it).
    size_t partEnd = 0;
    // Signed: an end marker before the aligned start sends nothing.
    int32_t byteCount = 0;
    uint32_t firstAddress = 0;
    // The number the progress window shows ("Updating %d bytes").
    int32_t shownByteCount = 0;
};
std::optional<ApplicationPlan> PlanApplicationUpload(const ApplicationLayout& layout,
                                                     const FirmwareImage& image);

// The flash an application upload touches, [begin, end): whole erase pages, and every chunk sent
// whole, the last one included.
struct FlashReach {
    uint64_t begin = 0;
    uint64_t end = 0;
};
FlashReach ApplicationUploadReach(const ApplicationLayout& layout, const ApplicationPlan& plan);
bool FitsApplicationArea(const ApplicationLayout& layout, const ApplicationPlan& plan);

// The message of an image that would reach outside the board's application area: the end of its
// application part, what the upload would touch, and the area's limits.
std::string OutsideApplicationAreaText(const ApplicationLayout& layout,
                                       const ApplicationPlan& plan);
inline constexpr const char* kOutsideApplicationAreaCaption = "Upgrade";

// The bootloader part, families R and L.
struct BootloaderLayout {
    size_t searchWindow;
    size_t partStart;
    ChecksumKind checksum;
    uint32_t boardAddress;
    uint32_t chunkBytes;
    PieceLayout pieces;
    uint32_t eraseStep;
    uint32_t checksumArea;
    bool familyR;
};
BootloaderLayout BootloaderLayoutFor(const BoardIdentity& board);

struct BootloaderPlan {
    size_t endMarkerOffset = 0;
    uint16_t checksum = 0;
    int32_t byteCount = 0;
};
// None when the image has no BOOT_END_MARK in the layout's window.
std::optional<BootloaderPlan> PlanBootloaderUpload(const BootloaderLayout& layout,
                                                   const FirmwareImage& image);

}  // namespace zelvo
