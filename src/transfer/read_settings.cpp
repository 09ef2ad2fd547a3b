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
// 'U', 'B' and 'I' boards are read at this address first; the bytes are not used, but the boards
// have always seen this read before the settings read.
constexpr uint32_t kUbiPreludeReadAddress = 0x2000;

// Where the seven records start in the image read from the board, or none when the image holds no
// profiles: no head, no records block, or a records block so far back that seven records would
// run past the buffer.
std::optional<size_t> FindRecords(std::span<const uint8_t> image) {
    if (GetLe16(image, 0) != ProfileImage::kTagHead) {
        return std::nullopt;
    }
    const SettingsBlockSearch records =
        FindSettingsBlock(image, ProfileImage::kTagProfiles, kSettingsAreaBytes);
    if (!records.data || *records.data + kRecordsBytes > image.size()) {
        return std::nullopt;
    }
    return records.data;
}

// Takes the board block when the image has one that lies wholly inside the buffer.
void TakeBoardBlock(std::span<const uint8_t> image, BoardSettingsBlock& block) {
    const SettingsBlockSearch found =
        FindSettingsBlock(image, ProfileImage::kTagBoardBlock, kSettingsAreaBytes);
    if (found.data && *found.data + block.size() <= image.size()) {
        std::copy_n(image.begin() + *found.data, block.size(), block.begin());
    }
}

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
    if (!area->hasBoardBlock) {
        link.USBFlashRead(kUbiPreludeReadAddress, read);
    }
    bool ok = link.USBFlashRead(area->address, read);
    window.SetText(kSerialNumberTextId, IdentityText(board));

    std::span<const uint8_t> records = defaults;
    if (ok) {
        const std::optional<size_t> found = FindRecords(image);
        if (found) {
            records = std::span<const uint8_t>(image).subspan(*found, kRecordsBytes);
            TakeBoardBlock(image, context.bank.boardBlock);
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
    if (!WriteSettingsToBoard(context, WriteMode::TotalClear)) {
        return false;
    }
    context.link.GetClock().SleepMs(1000);
    ReadSettingsFromBoard(context, false);
    context.mainWindow.SetText(kSerialNumberTextId, IdentityText(context.link.Identity()));
    return true;
}

}  // namespace zelvo
