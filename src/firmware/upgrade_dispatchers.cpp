/*
 * Carries out an upgrade request: a dispatcher loads the image for its board family, and RunSteps
 * then performs the steps the request's flags select, in a fixed order. The steps share the
 * UpgradeContext: a backup is asked for before the info block is erased, flashChanged decides
 * whether a later failure leaves the board Unchanged or Incomplete, and the first failure noted is
 * the one kept. LoadUploadImage follows the same loading paths without a request, for callers that
 * only need to look at the image.
 */
#include "firmware/upgrade_dispatchers.h"

#include <algorithm>
#include <optional>

#include "firmware/board_family.h"
#include "firmware/elf_image.h"
#include "firmware/info_block_rewrite.h"
#include "firmware/intel_hex.h"
#include "firmware/markers.h"
#include "firmware/upload_engine.h"
#include "form/status_line.h"
#include "form/templates.h"

namespace zelvo {

namespace {

// Pages of family L boards that hold the info block.
constexpr uint32_t kInfoBlockPages[] = {0xE0000, 0xE0400};

std::optional<FirmwareImage> LoadElf(const UpgradeRequest& request, BoardFamily family) {
    if (request.source != kUpgradeSourceMemory) {
        return std::nullopt;
    }
    return LoadElfImage(request.image, family);
}

std::optional<FirmwareImage> LoadHex(UpgradeContext& context, const UpgradeRequest& request) {
    if (request.source != kUpgradeSourceResource) {
        return std::nullopt;
    }
    const std::optional<std::vector<uint8_t>> text = context.images.plain(request.resourceId);
    if (!text) {
        return std::nullopt;
    }
    uint32_t converted = 0;
    FirmwareImage image = HexUploadImage(*text, context.diagnostics, converted);
    // The message does not end the request: the image goes on with its length capped. The test
    // needs `converted`, since image.length no longer shows the excess.
    if (converted > kFamilyUProgramBytes) {
        ShowCodeSizeMessage(context.prompts, converted, kFamilyUProgramBytes);
    }
    return image;
}

using InfoBlockRewrite = bool (*)(std::span<uint8_t>, size_t, BoardIdentity&,
                                  const UpgradeRequest&);

// Gives family R's rewrite the InfoBlockRewrite signature, so RunSteps can call it through the
// same pointer type as family L's.
bool RewriteR(std::span<uint8_t> image, size_t info, BoardIdentity& board,
              const UpgradeRequest& request) {
    return RewriteInfoBlockR(image, info, board, request);
}

// The steps after loading, common to the three dispatchers; `rewrite` is none for family U,
// whose images carry no bootloader part to upload. A step that fails ends the request.
bool RunSteps(UpgradeContext& context, const UpgradeRequest& request, FirmwareImage& image,
              InfoBlockRewrite rewrite) {
    // Holds the result of the last step that ran. It starts false, so a request that selects no
    // step fails and sends no restart.
    bool result = false;
    if (request.flags & UPG_DELETE_INFOBLOCK) {
        result = DeleteInfoBlock(context, request);
        if (!result) {
            return false;
        }
    }
    if (request.flags & UPG_APPLICATION) {
        result = UploadApplication(context, "", image, request.flags);
        if (!result) {
            return false;
        }
    }
    if ((request.flags & UPG_INFOBLOCK) && rewrite != nullptr) {
        const std::optional<size_t> info = FindMarker(image.Content(), INFO_MARK);
        // The order matters: the user is asked only when the marker was found and the block fits
        // in the image.
        if (info && InfoBlockFits(image.bytes, *info) &&
            context.prompts.AskYesNo("Old bootloader code detected!\n\nAre you ready to update?",
                                     "Bootloader Update", QuestionDefault::No)) {
            // Changes the image in place, so it has to come before UploadBootloader, which is
            // handed the same image. The application step has already run by then, with the bytes
            // as loaded.
            rewrite(image.bytes, *info, context.link.Identity(), request);
            result = UploadBootloader(context, "", image);
        } else if (!result) {
            // A failed earlier step has already returned, so `result` is still false here only
            // when no earlier step was requested. After a successful application upload, a No to
            // the question leaves `result` true and the restart still follows.
            context.NoteFailure("The loader's part of the firmware was not written.",
                                context.StateBeforeErase());
        }
    }
    if (result && (request.flags & UPG_RESTART)) {
        // Whether the board is back, not what a board that takes every report twice answers to
        // the second copy, tells whether it restarted; the caller waits for it.
        RestartBoard(context.link);
    }
    return result;
}

// An image that does not load leaves the board as it is.
bool NotLoaded(UpgradeContext& context) {
    context.NoteFailure("The firmware image could not be loaded for this board.",
                        context.StateBeforeErase());
    return false;
}

}  // namespace

// Intel-HEX records carry their own addresses and may leave gaps; these stay zero from the fill. A
// text that ends 16 bytes past kFamilyUProgramBytes gives a `converted` 16 larger than the image's
// length.
FirmwareImage HexUploadImage(std::span<const uint8_t> text, const Diagnostics& diagnostics,
                             uint32_t& converted) {
    FirmwareImage image;
    image.bytes.assign(kFamilyUProgramBytes, 0);
    converted = HexToBinary(text, image.bytes, diagnostics);
    image.length = std::min<size_t>(converted, kFamilyUProgramBytes);
    return image;
}

std::optional<FirmwareImage> LoadUploadImage(UpgradeContext& context, const BoardIdentity& board) {
    const std::optional<std::vector<uint8_t>> plain =
        context.images.plain(FirmwareResourceId(board));
    if (!plain) {
        return std::nullopt;
    }
    const BoardFamily family = BoardFamilyOf(board);
    if (family == BoardFamily::U) {
        // Needed for the call only; the size message is left to LoadHex.
        uint32_t converted = 0;
        return HexUploadImage(*plain, context.diagnostics, converted);
    }
    return LoadElfImage(*plain, family);
}

// The image is a local object that RunSteps may modify, so a later LoadUploadImage starts again
// from unmodified bytes.
bool UpgradeElfBigEndian(UpgradeContext& context, const UpgradeRequest& request) {
    std::optional<FirmwareImage> image = LoadElf(request, BoardFamily::R);
    return image ? RunSteps(context, request, *image, RewriteR) : NotLoaded(context);
}

// Without a rewrite function, RunSteps passes over UPG_INFOBLOCK.
bool UpgradeHex(UpgradeContext& context, const UpgradeRequest& request) {
    std::optional<FirmwareImage> image = LoadHex(context, request);
    return image ? RunSteps(context, request, *image, nullptr) : NotLoaded(context);
}

bool UpgradeElfLittleEndian(UpgradeContext& context, const UpgradeRequest& request) {
    std::optional<FirmwareImage> image = LoadElf(request, BoardFamily::L);
    return image ? RunSteps(context, request, *image, RewriteInfoBlockL) : NotLoaded(context);
}

bool DeleteInfoBlock(UpgradeContext& context, const UpgradeRequest& request) {
    // Declining counts as success, so RunSteps carries on with the application.
    if (!context.prompts.AskYesNo("Delete info block?", "Info", QuestionDefault::No)) {
        return true;
    }
    // Comes after the question, so declining costs no backup, and before the switch into
    // programming. BackUpOnce notes its own failure.
    if (!context.BackUpOnce()) {
        return false;
    }
    DeviceLink& link = context.link;
    context.mainWindow.SetText(kStatusLineId, kErasingText);
    if (!link.USBFlashCommand(MEM_CONTROL, {}, kControlProgramming, 0)) {
        context.NoteFailure("The board did not switch into update mode to clear its info block.",
                            context.StateBeforeErase());
        return false;
    }
    // Set before the erases rather than after them, so that a failing erase also counts as a
    // change to the board.
    context.flashChanged = true;
    bool erased = true;
    for (const uint32_t page : kInfoBlockPages) {
        // The command stands left of &&, so the second page is erased even if the first failed.
        // With answers false then true, `erased` goes from true to false and stays false.
        erased = link.USBFlashCommand(MEM_ERASE, {}, page, 0) && erased;
    }
    // Sent even after a failed erase, so the board is not left in programming mode; the failure is
    // noted afterwards.
    if (request.flags & UPG_RESTART) {
        RestartBoard(link);
    }
    if (!erased) {
        context.NoteFailure("The board's info block was not cleared completely.",
                            BoardAfterUpdate::Incomplete);
    }
    return erased;
}

}  // namespace zelvo
