/*
 * Replaces the loader part of a board's flash and notes in the context what each failed step
 * leaves the board doing. The image is planned against the board's layout and BackUpOnce must
 * succeed before the board is asked to enter programming. Once it has entered, the code has no
 * early return until the leave command has been sent, and only then are the results of writing and
 * leaving judged.
 */
#include <optional>

#include "firmware/checksum_store.h"
#include "firmware/chunk_loop.h"
#include "firmware/upload_engine.h"
#include "form/status_line.h"
#include "form/templates.h"

namespace zelvo {

namespace {

bool NeedsBootloaderChangedWord(const BoardIdentity& board) {
    return board.BoardType() == 'V' || board.SerialChar(1) == 0x7F;
}

}  // namespace

bool UploadBootloader(UpgradeContext& context, const std::string& /*title*/,
                      const FirmwareImage& image) {
    DeviceLink& link = context.link;
    Clock& clock = link.GetClock();
    const BootloaderLayout layout = BootloaderLayoutFor(link.Identity());
    const std::optional<BootloaderPlan> plan = PlanBootloaderUpload(layout, image);
    if (!plan) {
        context.NoteFailure("The firmware image has no loader part for this board.",
                            context.StateBeforeErase());
        return false;
    }

    if (!context.BackUpOnce()) {
        return false;
    }
    ProgressDialog progress(context.progressHost, context.diagnostics);
    progress.SetText(UpdatingText(plan->byteCount));
    progress.SetUpBar(
        static_cast<uint16_t>(plan->byteCount / static_cast<int32_t>(layout.chunkBytes) - 1));

    // Only entering differs by family; the leave command further down is the same for both.
    const bool entered = layout.familyR
                             ? link.USBUpdateMode(true)
                             : link.USBFlashCommand(MEM_CONTROL, {}, kControlProgramming, 0);
    if (!entered) {
        context.NoteFailure("The board did not switch into update mode for its loader's part.",
                            context.StateBeforeErase());
        return false;
    }
    clock.SleepMs(1500);

    // From the first chunk on, a stop leaves a board that is half written: the guard lets the
    // user stop only between chunks, and the board is still told to leave programming.
    const GuardedUpload guarded(context.uploadGuard);
    // A few chunks only: the loop runs without repainting.
    ChunkLoop loop;
    loop.firstAddress = layout.boardAddress;
    loop.imagePosition = layout.partStart;
    loop.byteCount = plan->byteCount;
    loop.chunkBytes = layout.chunkBytes;
    loop.pieces = layout.pieces;
    loop.eraseStep = layout.eraseStep;
    bool result = RunChunkLoop(context, loop, image.bytes, progress);

    // The checksum is stored only after the whole chunk loop succeeded, so a loop that failed or
    // was stopped does not get the new part's sum recorded.
    if (result) {
        result = StoreBootloaderChecksum(context, layout, plan->checksum);
    }

    // Sent even when a chunk or the checksum failed; skipping it then would keep the board in
    // update mode.
    const bool left = link.USBFlashCommand(MEM_CONTROL, {}, kControlLeaveUpdateMode, 0);
    if (left) {
        progress.SetText(kRestartingMicrocontrollerText);
        context.mainWindow.SetText(kStatusLineId, kRestartingText);
        if (!layout.familyR && NeedsBootloaderChangedWord(link.Identity())) {
            link.USBFlashCommand(MEM_CONTROL, {}, kControlBootloaderChanged, 0);
        }
        clock.SleepMs(500);
    }
    // A failed write is reported ahead of a failed leave, and the answer to the leave command only
    // selects the state noted with it.
    if (!result) {
        context.NoteFailure("The new part of the board's loader was not written completely.",
                            left ? BoardAfterUpdate::Incomplete : BoardAfterUpdate::InUpdateMode);
        return false;
    }
    if (!left) {
        context.NoteFailure(
            "The board did not leave update mode after its loader's part was "
            "written.",
            BoardAfterUpdate::InUpdateMode);
        return false;
    }
    return true;
}

}  // namespace zelvo
