#include <span>
#include <vector>

#include "firmware/device_version.h"
#include "firmware/settings_block.h"
#include "form/status_line.h"
#include "form/templates.h"
#include "platform/byte_order.h"
#include "settings/profile_image.h"
#include "settings/profile_sets.h"
#include "transfer/settings_area.h"
#include "transfer/settings_transfer.h"

namespace zelvo {
namespace {

constexpr size_t kRecordsBytes = kProfileSetCount * ProfileSet::kSize;
constexpr uint32_t kNoDataShownMs = 1000;

}  // namespace

bool ReadSettingsFromBoard(TransferContext& context, bool confirm) {
    DeviceLink& link = context.link;
    Form& window = context.mainWindow;
    // The firmware update waits in the queue until this read is over.
    if (CompareFirmwareVersions(link, context.resources, context.diagnostics) ==
        kFirmwareImageNewer) {
        context.events.PostCommand(kMenuUpdateFirmwareId);
    }
    const BoardIdentity& board = link.Identity();
    if (context.showBoardTypeLayout) {
        context.showBoardTypeLayout(window, !(IsTypeR(board) || IsTypeCtoF(board)));
    }
    if (confirm &&
        !context.prompts.AskYesNo(kReadQuestionText, kReadQuestionCaption, QuestionDefault::Yes)) {
        return true;
    }

    const std::vector<uint8_t> defaults = DefaultProfileRecords();
    window.SetText(kStatusLineId, kReadingProfilesText);
    ShowFirmwareVersion(link, window);

    const std::optional<SettingsArea> area = SettingsAreaOf(board);
    if (!area) {
        return false;
    }
    std::vector<uint8_t> image(kProfileImageBufferBytes, 0);
    const std::span<uint8_t> read = std::span<uint8_t>(image).first(area->size);
    const bool ok = ReadSettingsArea(link, *area, read);
    window.SetText(kSerialNumberTextId, IdentityText(board));

    std::span<const uint8_t> records = defaults;
    if (ok) {
        const std::optional<size_t> found = FindAreaRecords(image);
        if (found) {
            records = std::span<const uint8_t>(image).subspan(*found, kRecordsBytes);
            TakeAreaBoardBlock(image, context.bank.boardBlock);
        } else {
            window.SetText(kStatusLineId, kNoDataText);
            link.GetClock().SleepMs(kNoDataShownMs);
        }
    }
    LoadProfileSets(context.bank, records, context.controls);
    ShowStatus(window, kStatusLineId, ok ? StatusCode::Ok : StatusCode::UsbIoError);
    return ok;
}

bool TotalClearAndReread(TransferContext& context) {
    const WriteRun run = WriteOrClear(context, WriteMode::TotalClear);
    if (run != WriteRun::Ran) {
        // A clear stopped before its erase leaves the board, and what the window shows, as they
        // were.
        return run == WriteRun::Stopped;
    }
    context.link.GetClock().SleepMs(1000);
    ReadSettingsFromBoard(context, false);
    context.mainWindow.SetText(kSerialNumberTextId, IdentityText(context.link.Identity()));
    return true;
}

}  // namespace zelvo
