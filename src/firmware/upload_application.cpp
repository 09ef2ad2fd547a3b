#include <cstdio>
#include <optional>

#include "firmware/board_family.h"
#include "firmware/checksum_store.h"
#include "firmware/chunk_loop.h"
#include "firmware/upgrade_request.h"
#include "firmware/upload_engine.h"
#include "platform/byte_order.h"

namespace zelvo {

namespace {

constexpr uint32_t kFamilyUFirstErasedPage = 0x5800;
constexpr uint16_t kRestartWaitAttempts = 2000;
constexpr uint16_t kFamilyUEnterWaitAttempts = 2500;

void EnterProgramming(UpgradeContext& context, const ApplicationLayout& layout,
                      const ApplicationPlan& plan) {
    DeviceLink& link = context.link;
    Clock& clock = link.GetClock();
    if (layout.kind != UploadLayoutKind::U) {
        link.USBFlashCommand(MEM_CONTROL, {}, kControlProgramming, 0);
        clock.SleepMs(1000);
        return;
    }
    // Family U boards take the upload only from their loader, which runs right after a restart.
    RestartBoard(link);
    clock.SleepMs(1200);
    link.USBWaitForDevice(kFamilyUEnterWaitAttempts);
    link.USBUpdateMode(true);
    clock.SleepMs(800);
    if (plan.firstAddress < kFamilyUFirstErasedPage) {
        link.USBFlashCommand(MEM_ERASE, {}, kFamilyUFirstErasedPage, 0);
        clock.SleepMs(200);
    }
}

// Tells the board to leave programming; the upload's own result stands whatever it answers.
void LeaveProgramming(UpgradeContext& context, const ApplicationLayout& layout, uint32_t flags,
                      ProgressDialog& progress) {
    DeviceLink& link = context.link;
    const bool restart = (flags & UPG_RESTART) != 0;
    if (layout.kind != UploadLayoutKind::U) {
        if (link.USBFlashCommand(MEM_CONTROL, {}, kControlLeaveUpdateMode, 0) && restart) {
            RestartBoard(link);
            progress.SetText(kRestartingMicrocontrollerText);
            link.USBWaitForDevice(kRestartWaitAttempts);
        }
        return;
    }
    if (!link.USBUpdateMode(false)) {
        return;
    }
    if (restart) {
        link.GetClock().SleepMs(500);
        RestartBoard(link);
        progress.SetText(kRestartingMicrocontrollerText);
        link.USBWaitForDevice(kRestartWaitAttempts);
    }
    context.delayedRestart.DelayedRestartCount = DelayedRestart::kTicksAfterUpload;
}

}  // namespace

std::string UpdatingText(int32_t bytes) {
    char text[48];
    std::snprintf(text, sizeof text, "Updating %d bytes", bytes);
    return text;
}

bool UploadApplication(UpgradeContext& context, const std::string& /*title*/, FirmwareImage& image,
                       uint32_t flags) {
    const ApplicationLayout layout = ApplicationLayoutFor(context.link.Identity());
    const std::optional<ApplicationPlan> plan = PlanApplicationUpload(layout, image);
    if (!plan) {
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

    ProgressDialog progress(context.progressHost, context.diagnostics);
    progress.SetText(UpdatingText(plan->shownByteCount));
    progress.SetUpBar(
        static_cast<uint16_t>(plan->byteCount / static_cast<int32_t>(layout.chunkBytes) - 1));

    EnterProgramming(context, layout, *plan);

    // From the first chunk on, a stop leaves a board that is half written: the guard lets the
    // user stop only between chunks, and the board is still told to leave programming.
    const GuardedUpload guarded(context.uploadGuard);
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
    bool result = RunChunkLoop(context, loop, image.bytes, progress);

    if (result && layout.checksumArea) {
        result =
            StoreApplicationChecksum(context, layout.kind, *layout.checksumArea, plan->checksum);
    }
    LeaveProgramming(context, layout, flags, progress);
    return result;
}

}  // namespace zelvo
