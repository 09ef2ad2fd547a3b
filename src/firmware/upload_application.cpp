#include <cstdio>
#include <optional>

#include "firmware/board_family.h"
#include "firmware/checksum_store.h"
#include "firmware/chunk_loop.h"
#include "firmware/upgrade_request.h"
#include "firmware/upload_engine.h"
#include "form/status_line.h"
#include "platform/byte_order.h"

namespace zelvo {

namespace {

constexpr uint32_t kFamilyUFirstErasedPage = 0x5800;
constexpr uint16_t kFamilyUEnterWaitAttempts = 2500;
constexpr const char* kNoProgrammingText = "The board did not switch into update mode.";

// False, with the failure noted, when the board did not get into programming; nothing was
// erased then.
bool EnterProgramming(UpgradeContext& context, const ApplicationLayout& layout) {
    DeviceLink& link = context.link;
    Clock& clock = link.GetClock();
    if (layout.kind != UploadLayoutKind::U) {
        if (!link.USBFlashCommand(MEM_CONTROL, {}, kControlProgramming, 0)) {
            context.NoteFailure(kNoProgrammingText, context.StateBeforeErase());
            return false;
        }
        clock.SleepMs(1000);
        return true;
    }
    // Family U boards take the upload only from their loader, which runs right after a restart.
    if (!RestartBoard(link)) {
        context.NoteFailure("The board did not take the restart into its loader.",
                            context.StateBeforeErase());
        return false;
    }
    clock.SleepMs(1200);
    if (!link.USBWaitForDevice(kFamilyUEnterWaitAttempts)) {
        context.NoteFailure("The board did not come back after the restart into its loader.",
                            BoardAfterUpdate::NotBack);
        return false;
    }
    if (!link.USBUpdateMode(true)) {
        context.NoteFailure(kNoProgrammingText, context.StateBeforeErase());
        return false;
    }
    clock.SleepMs(800);
    return true;
}

// Family U boards get the page 0x5800 erased first when the upload starts below it.
bool EraseFamilyUFirstPage(UpgradeContext& context, const ApplicationLayout& layout,
                           const ApplicationPlan& plan) {
    if (layout.kind != UploadLayoutKind::U || plan.firstAddress >= kFamilyUFirstErasedPage) {
        return true;
    }
    context.flashChanged = true;
    const bool erased = context.link.USBFlashCommand(MEM_ERASE, {}, kFamilyUFirstErasedPage, 0);
    context.link.GetClock().SleepMs(200);
    return erased;
}

// How the board left programming.
enum class Left { Refused, Stays, Back, NotBack };

Left LeaveProgramming(UpgradeContext& context, const ApplicationLayout& layout, uint32_t flags,
                      ProgressDialog& progress) {
    DeviceLink& link = context.link;
    const bool restart = (flags & UPG_RESTART) != 0;
    const bool left = layout.kind != UploadLayoutKind::U
                          ? link.USBFlashCommand(MEM_CONTROL, {}, kControlLeaveUpdateMode, 0)
                          : link.USBUpdateMode(false);
    if (!left) {
        return Left::Refused;
    }
    Left how = Left::Stays;
    if (restart) {
        if (layout.kind == UploadLayoutKind::U) {
            link.GetClock().SleepMs(500);
        }
        // A board that takes every report twice is gone before the second copy of the restart
        // goes out: whether it is back tells, not what the command answered.
        RestartBoard(link);
        progress.SetText(kRestartingMicrocontrollerText);
        how = link.USBWaitForDevice(kBoardBackAttempts) ? Left::Back : Left::NotBack;
    }
    if (layout.kind == UploadLayoutKind::U) {
        context.delayedRestart.DelayedRestartCount = DelayedRestart::kTicksAfterUpload;
    }
    return how;
}

}  // namespace

bool UploadApplication(UpgradeContext& context, const std::string& /*title*/, FirmwareImage& image,
                       uint32_t flags) {
    const ApplicationLayout layout = ApplicationLayoutFor(context.link.Identity());
    const std::optional<ApplicationPlan> plan = PlanApplicationUpload(layout, image);
    if (!plan) {
        context.NoteFailure("The firmware image has no application part for this board.",
                            context.StateBeforeErase());
        return false;
    }
    if (!FitsApplicationArea(layout, *plan)) {
        context.NoteFailure(OutsideApplicationAreaText(layout, *plan), context.StateBeforeErase());
        return false;
    }
    if (layout.kind == UploadLayoutKind::U) {
        if (plan->endMarkerOffset + 2 > kFamilyUProgramBytes) {
            ShowCodeSizeMessage(context.prompts, plan->endMarkerOffset + 2, kFamilyUProgramBytes);
        }
        const size_t slot = plan->alignedStart + kFamilyUChecksumOffset;
        if (slot + 2 <= image.bytes.size()) {
            PutLe16(image.bytes, slot, plan->checksum);
        }
    }

    if (!context.BackUpOnce()) {
        return false;
    }
    ProgressDialog progress(context.progressHost, context.diagnostics);
    // Family U boards restart into their loader and erase its first page before the first chunk,
    // seconds in which the chunks take a fraction of one: that is a step of the bar of its own,
    // named while it lasts.
    const bool eraseStep = layout.kind == UploadLayoutKind::U;
    const int32_t chunks = plan->byteCount / static_cast<int32_t>(layout.chunkBytes);
    progress.SetText(eraseStep ? std::string(kErasingText) : UpdatingText(plan->shownByteCount));
    progress.SetUpBar(static_cast<uint16_t>(eraseStep ? chunks : chunks - 1));
    // Painted with its text and bar before the waits on the board, which look at no events.
    context.events.PumpPaintOnly();

    if (!EnterProgramming(context, layout)) {
        return false;
    }
    // From the first erase on, a stop leaves a board that is half written: the guard lets the
    // user stop only between chunks, and the board is still told to leave programming.
    const GuardedUpload guarded(context.uploadGuard);
    bool result = EraseFamilyUFirstPage(context, layout, *plan);
    if (eraseStep && result) {
        progress.Step();
        progress.SetText(UpdatingText(plan->shownByteCount));
    }
    ChunkLoop loop;
    loop.firstAddress = plan->firstAddress;
    loop.imagePosition = plan->alignedStart;
    loop.byteCount = plan->byteCount;
    loop.chunkBytes = layout.chunkBytes;
    loop.pieces = layout.pieces;
    loop.eraseStep = layout.eraseStep;
    loop.pumpPaint = true;
    loop.pieceFailureEndsLoop = layout.kind == UploadLayoutKind::U;
    loop.showEraseAddress = layout.kind == UploadLayoutKind::R;
    if (result) {
        result = RunChunkLoop(context, loop, image.bytes, progress);
    }
    if (result && layout.checksumArea) {
        result =
            StoreApplicationChecksum(context, layout.kind, *layout.checksumArea, plan->checksum);
    }
    const Left left = LeaveProgramming(context, layout, flags, progress);
    if (!result) {
        context.NoteFailure("The new firmware was not written to the board completely.",
                            left == Left::Refused   ? BoardAfterUpdate::InUpdateMode
                            : left == Left::NotBack ? BoardAfterUpdate::NotBack
                                                    : BoardAfterUpdate::LoaderWaits);
        return false;
    }
    if (left == Left::Refused) {
        context.NoteFailure(
            "The board did not leave update mode after the new firmware was written.",
            BoardAfterUpdate::InUpdateMode);
        return false;
    }
    if (left == Left::NotBack) {
        context.NoteFailure("The board did not come back after the new firmware was written.",
                            BoardAfterUpdate::NotBack);
        return false;
    }
    return true;
}

}  // namespace zelvo
