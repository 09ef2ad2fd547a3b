#include <algorithm>
#include <span>
#include <vector>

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

// Waits of the write, in milliseconds.
constexpr uint32_t kAfterRestartIntoUpdateMs = 800;
constexpr uint32_t kAfterUpdateModeMs = 500;
constexpr uint32_t kBeforeEraseMs = 200;
constexpr uint32_t kAfterEraseMs = 1200;
constexpr uint32_t kAfterWriteMs = 200;
constexpr uint32_t kSingleSetRestartMs = 2000;
constexpr uint32_t kTotalClearRestartMs = 6000;
constexpr uint32_t kSecondRestartMs = 1000;
constexpr uint32_t kErasePageBytes = 0x200;

// The end mark and the 208-byte board block behind the records: its head, data and end mark.
constexpr size_t kBoardBlockWithEndBytes = ProfileImage::kBoardBlockLength + 4;

enum class Placement { Placed, NoHead, NoChainEnd, DoesNotFit, BoardBlockInFront };

// Puts the packed sets (and on 'R', 'C'..'F' boards the board block) into the image read from the
// board, keeping the blocks in front of the records block.
Placement PlaceProfiles(std::vector<uint8_t>& image, const SettingsArea& area, ProfileBank& bank,
                        const BoardIdentity& board) {
    if (GetLe16(image, 0) != ProfileImage::kTagHead) {
        if (area.hasBoardBlock) {
            return Placement::NoHead;
        }
        std::fill(image.begin(), image.end(), 0xFF);
        PutLe16(image, 0, ProfileImage::kTagHead);
        PutLe16(image, 2, ProfileImage::kBlockHeadSize);
    }
    const SettingsBlockSearch records =
        FindSettingsBlock(image, ProfileImage::kTagProfiles, kSettingsAreaBytes);
    size_t start = 0;
    const bool newBlock = !records.data;
    if (records.data) {
        start = *records.data - ProfileImage::kBlockHeadSize;
    } else {
        // A new records block goes only where the chain really ends; a damaged chain is not
        // written over.
        const std::optional<size_t> end = FindChainEnd(image, kSettingsAreaBytes);
        if (!end) {
            return Placement::NoChainEnd;
        }
        start = *end;
    }
    if (area.hasBoardBlock) {
        // The next read takes the first board block of the chain: one kept in front of the records
        // would hide the one written behind them.
        const SettingsBlockSearch board =
            FindSettingsBlock(image, ProfileImage::kTagBoardBlock, kSettingsAreaBytes);
        if (board.data && *board.data < start) {
            return Placement::BoardBlockInFront;
        }
    }
    const size_t needed =
        area.recordsBlockLength + (area.hasBoardBlock ? kBoardBlockWithEndBytes : 0);
    if (start + needed > area.size) {
        return Placement::DoesNotFit;
    }
    PutLe16(image, start + 2, area.recordsBlockLength);
    if (newBlock) {
        PutLe16(image, start, ProfileImage::kTagProfiles);
        if (area.hasBoardBlock) {
            // The last three words of the eighth place, and an end mark behind the block (the
            // board block replaces it next).
            for (size_t offset : {638, 640, 642, 644}) {
                PutLe16(image, start + offset, 0xFFFF);
            }
        }
    }
    const std::vector<uint8_t> packedSets = PackProfileSets(bank, board);
    std::copy(packedSets.begin(), packedSets.end(),
              image.begin() + start + ProfileImage::kBlockHeadSize);
    if (area.hasBoardBlock) {
        const size_t at = start + area.recordsBlockLength;
        PutLe16(image, at, ProfileImage::kTagBoardBlock);
        PutLe16(image, at + 2, ProfileImage::kBoardBlockLength);
        std::copy(bank.boardBlock.begin(), bank.boardBlock.end(),
                  image.begin() + at + ProfileImage::kBlockHeadSize);
        PutLe16(image, at + ProfileImage::kBoardBlockLength, 0xFFFF);
        PutLe16(image, at + ProfileImage::kBoardBlockLength + 2, 0xFFFF);
    }
    return Placement::Placed;
}

// Prepares the board, erases the area, writes the image and restarts the board. The status the
// write ends with.
StatusCode EraseWriteRestart(TransferContext& context, const SettingsArea& area,
                             std::vector<uint8_t>& image, WriteMode mode) {
    DeviceLink& link = context.link;
    Clock& clock = link.GetClock();
    const BoardIdentity& board = link.Identity();
    // A board that missed the switch into its writing mode, or an erase, ignores or garbles what
    // follows without a word: the write then counts as failed, though every step still runs.
    bool prepared = false;
    if (IsTypeUBI(board)) {
        if (IsTypeBIW(board)) {
            link.USBFlashCommand(MEM_RESTART, {}, 0, 0);
            clock.SleepMs(kAfterRestartIntoUpdateMs);
            prepared = link.USBUpdateMode(true);
            clock.SleepMs(kAfterUpdateModeMs);
        }
        // Either switch puts the board into its update mode.
        prepared = link.USBUpdateMode(true) || prepared;
    } else {
        prepared = link.USBFlashCommand(MEM_CONTROL, {}, kControlProgramming, 0);
    }
    clock.SleepMs(kBeforeEraseMs);
    if (image[0] == 0xFF) {
        // The boards have always had the area read once before an erase of an empty image.
        std::vector<uint8_t> discarded(kProfileImageBufferBytes, 0);
        link.USBFlashRead(area.address, discarded);
        std::fill(image.begin(), image.end(), 0xFF);
    }
    bool erased = true;
    for (uint32_t page = 0; page < area.erasePages; ++page) {
        erased &= link.USBFlashCommand(MEM_ERASE, {}, area.address + page * kErasePageBytes, 0);
    }
    clock.SleepMs(kAfterEraseMs);
    const bool written =
        link.USBFlashWrite(area.address, std::span<const uint8_t>(image).first(area.size)) &&
        prepared && erased;
    clock.SleepMs(kAfterWriteMs);
    if (!written) {
        context.prompts.Notify(kWriteFailedText, kWriteFailedCaption);
        return StatusCode::UsbIoError;
    }
    if (!link.USBUpdateMode(false)) {
        return StatusCode::Ok;
    }
    context.mainWindow.SetText(kStatusLineId, kRestartingText);
    link.USBFlashCommand(MEM_RESTART, {}, 0, 0);
    if (IsTypeUBI(board)) {
        clock.SleepMs(kSingleSetRestartMs);
        return StatusCode::Ok;
    }
    if (mode == WriteMode::TotalClear) {
        clock.SleepMs(kTotalClearRestartMs);
    }
    if (context.diagnostics.On()) {
        context.mainWindow.SetText(kStatusLineId, kRestartingText);
        link.USBFlashCommand(MEM_RESTART, {}, 0, 0);
        clock.SleepMs(kSecondRestartMs);
    }
    return StatusCode::Ok;
}

}  // namespace

bool WriteSettingsToBoard(TransferContext& context, WriteMode mode) {
    const bool write = mode == WriteMode::Write;
    if (!context.prompts.AskYesNo(write ? kWriteQuestionText : kTotalClearQuestionText,
                                  write ? kWriteQuestionCaption : kTotalClearQuestionCaption,
                                  QuestionDefault::No)) {
        return false;
    }
    const std::optional<SettingsArea> area = SettingsAreaOf(context.link.Identity());
    if (!area) {
        return false;
    }
    std::vector<uint8_t> image(kProfileImageBufferBytes, 0xFF);
    if (write) {
        context.mainWindow.SetText(kStatusLineId, kWritingProfilesText);
        std::fill(image.begin(), image.end(), 0);
        if (!context.link.USBFlashRead(area->address,
                                       std::span<uint8_t>(image).first(area->size))) {
            ShowStatus(context.mainWindow, kStatusLineId, StatusCode::UsbIoError);
            return true;
        }
        // An image we cannot place the sets in is not written: the board keeps what it has and
        // the status line says the write did not happen.
        if (PlaceProfiles(image, *area, context.bank, context.link.Identity()) !=
            Placement::Placed) {
            ShowStatus(context.mainWindow, kStatusLineId, StatusCode::Failed);
            return true;
        }
    }
    ShowStatus(context.mainWindow, kStatusLineId, EraseWriteRestart(context, *area, image, mode));
    return true;
}

}  // namespace zelvo
