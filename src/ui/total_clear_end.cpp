#include "ui/total_clear_end.h"

#include "firmware/device_version.h"
#include "firmware/way_back.h"
#include "form/templates.h"

namespace zelvo {

std::string TotalClearUpdateLaterText() {
    return "Total Clear done: the board's settings area is erased.\n\nSettings cannot be saved to "
           "the board until its firmware is updated:\nchoose " +
           WindowMenuPath(kMenuUpdateFirmwareId) +
           ", then choose the profile settings again\nand save them to the board.";
}

void FollowTotalClear(TransferContext& transfer, Prompts& prompts, EventLoop& events,
                      const MaintenanceActions& maintenance) {
    Form& window = transfer.mainWindow;
    if (transfer.applicationMissing || transfer.settingsChainMissing) {
        if (!maintenance.neededFirmwareUpdate) {
            // No update to offer here: the way to it.
            prompts.Notify(TotalClearUpdateLaterText(), kTotalClearCaption);
            return;
        }
        const FirmwareUpdateOutcome outcome =
            maintenance.neededFirmwareUpdate(kTotalClearNeedsUpdateQuestion);
        // As after "&Update Firmware": a board the update did not bring back is asked again.
        transfer.applicationMissing = window.HasError(kStatusLineId) &&
                                      !ReadBoardVersion(transfer.link) &&
                                      BoardVersionMissing(transfer.link);
        switch (outcome) {
            case FirmwareUpdateOutcome::Succeeded:
                transfer.settingsChainMissing = false;
                prompts.Notify(kTotalClearUpdatedText, kTotalClearCaption);
                break;
            case FirmwareUpdateOutcome::Declined:
                prompts.Notify(TotalClearUpdateLaterText(), kTotalClearCaption);
                break;
            case FirmwareUpdateOutcome::Failed:
            case FirmwareUpdateOutcome::RefusedSampleImages:
            case FirmwareUpdateOutcome::NotSupported:
                // The update's own message box has said what the board is left as.
                break;
        }
        return;
    }
    if (window.HasError(kStatusLineId)) {
        prompts.Notify(kTotalClearUnreadText, kTotalClearCaption);
        return;
    }
    prompts.Notify(kTotalClearDoneText, kTotalClearCaption);
    if (transfer.updateWanted) {
        // Newer firmware for a board that does not need it: offered as every read offers it.
        events.PostCommand(kMenuUpdateFirmwareId);
        transfer.updateOffered = true;
    }
}

}  // namespace zelvo
