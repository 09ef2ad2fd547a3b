/*
 * Decides whether a firmware image and a board belong together: before an update by comparing the
 * planned upload with the board's application area, afterwards by examining the restarted board.
 * Both entry points load the image afresh through LoadUploadImage, and each refusal is a false
 * result plus a NoteFailure, of which the context keeps the first. The later check waits for the
 * link, then compares version blocks where the family has a version address and otherwise the
 * flash contents byte by byte.
 */
#include "firmware/update_verification.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "firmware/board_family.h"
#include "firmware/board_version.h"
#include "firmware/device_version.h"
#include "firmware/upgrade_dispatchers.h"
#include "firmware/upload_layout.h"
#include "firmware/version_block.h"

namespace zelvo {

namespace {

constexpr const char* kNoAnswerText = "The board did not answer the read of its new firmware.";

// Separates a read that failed (NotBack) from one that worked but found no version block
// (LoaderWaits). An image without a version block fails too, whatever the board reports; the
// message then shows 0x0000 and 0 for the image.
bool VerifyVersion(UpgradeContext& context, const FirmwareImage& image) {
    DeviceLink& link = context.link;
    const std::optional<VersionBlock> expected = FindVersionBlock(image.Content());
    const BoardVersionMemory memory = ReadBoardVersionMemory(link.Identity(), LinkMemoryRead(link));
    if (!memory.read) {
        context.NoteFailure(kNoAnswerText, BoardAfterUpdate::NotBack);
        return false;
    }
    if (!memory.block) {
        context.NoteFailure("After the update the board reports no firmware version.",
                            BoardAfterUpdate::LoaderWaits);
        return false;
    }
    if (!expected || memory.block->versionWord != expected->versionWord ||
        memory.block->build != expected->build) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "After the update the board reports version word 0x%04X and build %u, not "
                      "the image's 0x%04X and %u.",
                      memory.block->versionWord, memory.block->build,
                      expected ? expected->versionWord : 0u, expected ? expected->build : 0u);
        context.NoteFailure(text, BoardAfterUpdate::OtherFirmware);
        return false;
    }
    return true;
}

bool VerifyReadBack(UpgradeContext& context, const FirmwareImage& image) {
    DeviceLink& link = context.link;
    const ApplicationLayout layout = ApplicationLayoutFor(link.Identity());
    const std::optional<ApplicationPlan> plan = PlanApplicationUpload(layout, image);
    // The count is signed: a negative one cast to size_t below would ask for an enormous buffer.
    if (!plan || plan->byteCount <= 0) {
        context.NoteFailure("The firmware image has no application part to check the board by.",
                            BoardAfterUpdate::OtherFirmware);
        return false;
    }
    // What the upload sent: the image from the aligned start on, zeros past the buffer.
    std::vector<uint8_t> expected(static_cast<size_t>(plan->byteCount), 0);
    // With a 1000-byte buffer, an aligned start of 600 and a count of 512, 400 bytes are copied
    // and the last 112 stay zero. The test also keeps the unsigned subtraction from wrapping when
    // the start lies past the buffer.
    if (plan->alignedStart < image.bytes.size()) {
        const size_t available = std::min(expected.size(), image.bytes.size() - plan->alignedStart);
        std::copy_n(image.bytes.begin() + static_cast<std::ptrdiff_t>(plan->alignedStart),
                    available, expected.begin());
    }
    std::vector<uint8_t> board(expected.size(), 0);
    if (!link.USBFlashRead(plan->firstAddress, board)) {
        context.NoteFailure(kNoAnswerText, BoardAfterUpdate::NotBack);
        return false;
    }
    // mismatch gets no end for the board's bytes, so `board` must be as long as `expected`.
    const auto differ = std::mismatch(expected.begin(), expected.end(), board.begin());
    if (differ.first == expected.end()) {
        return true;
    }
    // A single byte other than 0xFF makes the state Incomplete. An image part that is itself all
    // 0xFF never gets here, because it has already compared equal.
    const bool erased =
        std::all_of(board.begin(), board.end(), [](uint8_t b) { return b == 0xFF; });
    char text[160];
    std::snprintf(text, sizeof text,
                  "After the update the board's flash at 0x%X does not hold what was written "
                  "there.",
                  static_cast<unsigned>(plan->firstAddress + (differ.first - expected.begin())));
    context.NoteFailure(text,
                        erased ? BoardAfterUpdate::LoaderWaits : BoardAfterUpdate::Incomplete);
    return false;
}

}  // namespace

bool ImageFitsBoard(UpgradeContext& context) {
    const BoardIdentity& board = context.link.Identity();
    const std::optional<FirmwareImage> image = LoadUploadImage(context, board);
    if (!image) {
        return true;
    }
    const ApplicationLayout layout = ApplicationLayoutFor(board);
    const std::optional<ApplicationPlan> plan = PlanApplicationUpload(layout, *image);
    // No plan means nothing to measure, so the update goes ahead, just as for an image that does
    // not load.
    if (!plan || FitsApplicationArea(layout, *plan)) {
        return true;
    }
    const std::string text = OutsideApplicationAreaText(layout, *plan);
    context.prompts.Notify(text, kOutsideApplicationAreaCaption);
    context.NoteFailure(text, BoardAfterUpdate::Unchanged);
    return false;
}

bool VerifyUpdatedBoard(UpgradeContext& context) {
    DeviceLink& link = context.link;
    // The update ends with a restart; the link is pinned, so only this board counts as back.
    if (!link.USBWaitForDevice(kBoardBackAttempts)) {
        context.NoteFailure("The board did not come back after the update.",
                            BoardAfterUpdate::NotBack);
        return false;
    }
    const std::optional<FirmwareImage> image = LoadUploadImage(context, link.Identity());
    if (!image) {
        context.NoteFailure("The firmware image could not be loaded to check the board by.",
                            BoardAfterUpdate::OtherFirmware);
        return false;
    }
    // The version alone decides for these families; their flash is not compared.
    if (BoardVersionAddress(BoardFamilyOf(link.Identity()))) {
        return VerifyVersion(context, *image);
    }
    return VerifyReadBack(context, *image);
}

}  // namespace zelvo
