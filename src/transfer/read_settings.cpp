#include <span>
#include <vector>

#include "firmware/device_version.h"
#include "form/status_line.h"
#include "form/templates.h"
#include "transfer/settings_area.h"
#include "transfer/settings_transfer.h"

namespace zelvo {
namespace {

constexpr uint32_t kNoDataShownMs = 1000;

}  // namespace

bool ReadSettingsFromBoard(TransferContext& context, bool confirm) {
    DeviceLink& link = context.link;
    Form& window = context.mainWindow;
    // The firmware update waits in the queue until this read is over. A board whose version
    // cannot be found although it answers is left in its loader by an update that failed: it
    // needs the update as much as one with older firmware.
    const int16_t versions = CompareFirmwareVersions(link, context.resources, context.diagnostics);
    context.applicationMissing =
        versions == kFirmwareVersionUnreadable && BoardVersionMissing(link);
    context.settingsChainMissing = false;
    if (versions == kFirmwareImageNewer || context.applicationMissing) {
        if (context.holdUpdateOffer) {
            context.updateWanted = true;
        } else {
            context.events.PostCommand(kMenuUpdateFirmwareId);
            context.updateOffered = true;
        }
    }
    const BoardIdentity& board = link.Identity();
    if (context.showBoardTypeLayout) {
        context.showBoardTypeLayout(window, !(IsTypeR(board) || IsTypeCtoF(board)));
        // The controls and picture the layout shows are drawn before the read holds the program:
        // otherwise the screen keeps the layout before (or empty faces) until the read is over.
        context.events.PumpPaintOnly();
    }
    if (confirm &&
        !context.prompts.AskYesNo(kReadQuestionText, kReadQuestionCaption, QuestionDefault::Yes)) {
        return true;
    }

    window.SetText(kStatusLineId, kReadingProfilesText);
    ShowFirmwareVersion(link, window);

    const std::optional<SettingsArea> area = SettingsAreaOf(board);
    if (!area) {
        return false;
    }
    std::vector<uint8_t> image(kSettingsAreaBytes, 0);
    const std::span<uint8_t> read = std::span<uint8_t>(image).first(area->size);
    const bool ok = ReadSettingsArea(link, *area, read);
    window.SetText(kSerialNumberTextId, IdentityText(board));

    context.settingsChainMissing = ok && !AreaTakesSets(read, *area);
    if (ok && !FindAreaRecords(image)) {
        window.SetText(kStatusLineId, kNoDataText);
        link.GetClock().SleepMs(kNoDataShownMs);
    }
    // A board that could not be read leaves the defaults on screen.
    LoadAreaSets(ok ? std::span<const uint8_t>(image) : std::span<const uint8_t>(), context.bank,
                 context.controls);
    if (ok && context.bankMatchesBoard) {
        context.bankMatchesBoard();
    }
    ShowStatus(window, kStatusLineId, ok ? StatusCode::Ok : StatusCode::UsbIoError);
    return ok;
}

const char* TotalClearQuestionFor(const BoardIdentity& board) {
    const std::optional<SettingsArea> area = SettingsAreaOf(board);
    return area && FirmwareOwnsChain(*area) ? kTotalClearQuestionText
                                            : kTotalClearProfilesQuestionText;
}

bool TotalClearAndReread(TransferContext& context, std::optional<StatusCode>* clearedOut) {
    StatusCode cleared = StatusCode::Ok;
    const WriteRun run = WriteOrClear(context, WriteMode::TotalClear, &cleared);
    if (clearedOut != nullptr) {
        *clearedOut = run == WriteRun::Ran ? std::optional<StatusCode>(cleared) : std::nullopt;
    }
    if (run != WriteRun::Ran) {
        // A clear stopped before its erase leaves the board, and what the window shows, as they
        // were.
        return run == WriteRun::Stopped;
    }
    context.link.GetClock().SleepMs(1000);
    ReadSettingsFromBoard(context, false);
    context.mainWindow.SetText(kSerialNumberTextId, IdentityText(context.link.Identity()));
    if (IsError(cleared)) {
        // The read shows what the board holds now; the status stays the clear's, which failed.
        ShowStatus(context.mainWindow, kStatusLineId, cleared);
    }
    return true;
}

}  // namespace zelvo
