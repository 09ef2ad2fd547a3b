#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "firmware/settings_block.h"
#include "firmware/upgrade_context.h"
#include "firmware/upload_engine.h"
#include "firmware/way_back.h"
#include "form/status_line.h"
#include "form/templates.h"
#include "platform/byte_order.h"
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

// The end mark and the 208-byte board block behind the records: its head, data and end mark.
constexpr size_t kBoardBlockWithEndBytes =
    ProfileImage::kBoardBlockLength + ProfileImage::kBlockHeadSize;

enum class Placement { Placed, NoHead, NoChainEnd, DoesNotFit, BoardBlockInFront };

// Puts the packed sets (and on 'R', 'C'..'F' boards the board block) into the image read from the
// board, keeping the blocks in front of the records block.
Placement PlaceProfiles(std::vector<uint8_t>& image, const SettingsArea& area, ProfileBank& bank,
                        const BoardIdentity& board) {
    if (GetLe16(image, 0) != ProfileImage::kTagHead) {
        if (!AreaTakesSets(image, area)) {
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
        PutLe16(image, at + ProfileImage::kBoardBlockLength, ProfileImage::kTagEnd);
        PutLe16(image, at + ProfileImage::kBoardBlockLength + 2, 0xFFFF);
    }
    return Placement::Placed;
}

enum class BoardChanged { No, Maybe };

// The message of a failed step: what happened and the board's state, then, for a board that may
// have changed, the way back when a backup was saved before the operation.
void TellFailure(TransferContext& context, const std::string& text, const char* caption,
                 BoardChanged changed = BoardChanged::Maybe) {
    const std::string message =
        changed == BoardChanged::Maybe
            ? WithWayBack(text, context.link.LastBackup(), context.prompts.ShownIn())
            : text;
    context.diagnostics.Trace("%s: %s\n", caption, text.c_str());
    context.prompts.Notify(message, caption);
}

const char* PlacementFailureText(Placement placement) {
    switch (placement) {
        case Placement::NoHead:
            return kNoSettingsChainText;
        case Placement::NoChainEnd:
            return kDamagedSettingsChainText;
        case Placement::DoesNotFit:
            return kSetsDoNotFitText;
        case Placement::BoardBlockInFront:
        case Placement::Placed:
            break;
    }
    return kBoardBlockInFrontText;
}

// Prepares the board, erases the area, writes the image and restarts the board. The status the
// write ends with; `changed` says whether it got as far as the erase.
StatusCode EraseWriteRestart(TransferContext& context, const SettingsArea& area,
                             std::vector<uint8_t>& image, WriteMode mode, BoardChanged& changed) {
    DeviceLink& link = context.link;
    Clock& clock = link.GetClock();
    const BoardIdentity& board = link.Identity();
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
    if (!prepared) {
        // A board outside its update mode ignores or garbles an erase and a write without a word:
        // nothing is sent to it. The switch may have reached it all the same, so it is told to
        // leave again.
        link.USBUpdateMode(false);
        TellFailure(context, kNotInUpdateModeText, kWriteFailedCaption, BoardChanged::No);
        changed = BoardChanged::No;
        return StatusCode::UsbIoError;
    }
    changed = BoardChanged::Maybe;
    if (image[0] == 0xFF) {
        // The boards have always had the area read once before an erase of an empty image.
        std::vector<uint8_t> discarded(kSettingsAreaBytes, 0);
        link.USBFlashRead(area.address, discarded);
        if (mode == WriteMode::TotalClear) {
            std::fill(image.begin(), image.end(), 0xFF);
        }
    }
    // From the erase until the board has left its update mode, an interrupt request only stops
    // the write between its steps.
    std::optional<GuardedUpload> guarded(std::in_place, context.guard);
    bool erased = true;
    for (uint32_t page = 0; page < area.erasePages; ++page) {
        erased &= link.USBFlashCommand(MEM_ERASE, {}, area.address + page * kFlashPageBytes, 0);
    }
    clock.SleepMs(kAfterEraseMs);
    if (context.guard != nullptr && context.guard->StopBeforeChunk()) {
        const bool left = link.USBUpdateMode(false);
        guarded.reset();
        TellFailure(context,
                    std::string(kStoppedAfterEraseText) + "\n\n" +
                        (left ? kStoppedLeftUpdateModeText : kStoppedInUpdateModeText),
                    kWriteFailedCaption);
        return StatusCode::Failed;
    }
    const bool written =
        link.USBFlashWrite(area.address, std::span<const uint8_t>(image).first(area.size)) &&
        erased;
    clock.SleepMs(kAfterWriteMs);
    if (!written) {
        guarded.reset();
        TellFailure(context, std::string(kWriteFailedText) + "\n\n" + kPartlyWrittenText,
                    kWriteFailedCaption);
        return StatusCode::UsbIoError;
    }
    const bool left = link.USBUpdateMode(false);
    guarded.reset();
    if (!left) {
        TellFailure(context, kStillInUpdateModeText, kWriteFailedCaption);
        return StatusCode::Failed;
    }
    context.mainWindow.SetText(kStatusLineId, kRestartingText);
    if (!link.USBFlashCommand(MEM_RESTART, {}, 0, 0)) {
        TellFailure(context, kNotRestartedText, kWriteFailedCaption);
        return StatusCode::Failed;
    }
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

// Reads the area back once the board is on the bus again and compares it with what was written
// (for a Total Clear: erased bytes). A board that writes silently wrong would otherwise pass for
// a good write.
StatusCode VerifyArea(TransferContext& context, const SettingsArea& area,
                      std::span<const uint8_t> written, WriteMode mode) {
    DeviceLink& link = context.link;
    std::vector<uint8_t> readBack(area.size, 0);
    if (!link.USBWaitForDevice(kBoardBackAttempts) || !ReadSettingsArea(link, area, readBack)) {
        TellFailure(context, kVerifyUnreadableText, kVerifyErrorCaption);
        return StatusCode::Failed;
    }
    const auto differ = std::mismatch(written.begin(), written.end(), readBack.begin());
    if (differ.first == written.end()) {
        context.diagnostics.Trace("Verify: %u bytes read back as written\n",
                                  static_cast<unsigned>(area.size));
        return StatusCode::Ok;
    }
    const auto offset = static_cast<unsigned>(differ.first - written.begin());
    char text[256];
    std::snprintf(
        text, sizeof text,
        mode == WriteMode::TotalClear ? kClearVerifyMismatchFormat : kVerifyMismatchFormat, offset,
        static_cast<unsigned>(area.address + offset));
    TellFailure(context, std::string(text) + "\n\n" + kHoldsWhatWasReadBackText,
                kVerifyErrorCaption);
    return StatusCode::Failed;
}

// The write of a finished image, and its check; `end` says how it ended.
StatusCode WriteImage(TransferContext& context, const SettingsArea& area,
                      std::vector<uint8_t>& image, WriteMode mode, WriteEnd* end = nullptr) {
    BoardChanged changed = BoardChanged::Maybe;
    StatusCode status = EraseWriteRestart(context, area, image, mode, changed);
    if (status == StatusCode::Ok && context.verifyWrites) {
        status = VerifyArea(context, area, std::span<const uint8_t>(image).first(area.size), mode);
    }
    if (end != nullptr) {
        *end = status != StatusCode::Ok
                   ? (changed == BoardChanged::No ? WriteEnd::Unchanged : WriteEnd::Failed)
               : context.verifyWrites ? WriteEnd::Verified
                                      : WriteEnd::NotVerified;
    }
    return status;
}

// Stops with `status` on the status line; the operation has run as far as it could.
bool Stop(TransferContext& context, StatusCode status) {
    ShowStatus(context.mainWindow, kStatusLineId, status);
    return false;
}

// The backup before a Total Clear, which has not read the area yet. False when the clear must
// not go on.
bool BackUpBeforeClear(TransferContext& context, const SettingsArea& area) {
    std::vector<uint8_t> before(area.size, 0);
    if (!ReadAreaForBackup(context.link, context.prompts,
                           BackupArea{BackupAreaKind::Settings, area.address, area.size}, before)) {
        return Stop(context, StatusCode::UsbIoError);
    }
    if (!context.backupArea(WriteMode::TotalClear, before)) {
        return Stop(context, StatusCode::Failed);
    }
    return true;
}

}  // namespace

bool ReadAreaForBackup(DeviceLink& link, Prompts& prompts, const BackupArea& area,
                       std::span<uint8_t> bytes) {
    if (ReadBackupArea(link, area, bytes)) {
        return true;
    }
    prompts.Notify(kAreaUnreadableText, kBackupErrorCaption);
    return false;
}

bool WriteSettingsToBoard(TransferContext& context, WriteMode mode) {
    return WriteOrClear(context, mode) != WriteRun::Declined;
}

WriteRun WriteOrClear(TransferContext& context, WriteMode mode, StatusCode* outcome) {
    const BoardOperation operation(context.link);
    const bool write = mode == WriteMode::Write;
    if (!context.prompts.AskYesNo(
            write ? kWriteQuestionText : TotalClearQuestionFor(context.link.Identity()),
            write ? kWriteQuestionCaption : kTotalClearQuestionCaption, QuestionDefault::No)) {
        return WriteRun::Declined;
    }
    const std::optional<SettingsArea> area = SettingsAreaOf(context.link.Identity());
    if (!area) {
        return WriteRun::Declined;
    }
    std::vector<uint8_t> image(kSettingsAreaBytes, 0xFF);
    if (write) {
        context.mainWindow.SetText(kStatusLineId, kWritingProfilesText);
        std::fill(image.begin(), image.end(), 0);
        const std::span<uint8_t> read = std::span<uint8_t>(image).first(area->size);
        if (!context.link.USBFlashRead(area->address, read)) {
            Stop(context, StatusCode::UsbIoError);
            return WriteRun::Stopped;
        }
        // The area as the board holds it, before the sets are placed in it.
        const std::vector<uint8_t> before(read.begin(), read.end());
        // An image we cannot place the sets in is not written: the board keeps what it has and
        // the user is told why. Nothing is backed up for it either.
        const Placement placed = PlaceProfiles(image, *area, context.bank, context.link.Identity());
        if (placed != Placement::Placed) {
            TellFailure(context, PlacementFailureText(placed), kWriteFailedCaption,
                        BoardChanged::No);
            Stop(context, StatusCode::Failed);
            return WriteRun::Stopped;
        }
        // The last step before the erase: every check that can refuse the write is behind it.
        if (context.backupArea && !context.backupArea(mode, before)) {
            Stop(context, StatusCode::Failed);
            return WriteRun::Stopped;
        }
    } else if (context.backupArea && !BackUpBeforeClear(context, *area)) {
        return WriteRun::Stopped;
    }
    WriteEnd end = WriteEnd::Failed;
    const StatusCode status = WriteImage(context, *area, image, mode, &end);
    ShowStatus(context.mainWindow, kStatusLineId, status);
    if (outcome != nullptr) {
        *outcome = status;
    }
    if (context.operationEnded) {
        context.operationEnded(end);
    }
    if (mode == WriteMode::Write && status == StatusCode::Ok && context.bankMatchesBoard) {
        context.bankMatchesBoard();
    }
    return WriteRun::Ran;
}

StatusCode WriteSettingsArea(TransferContext& context, std::span<const uint8_t> area) {
    const BoardOperation operation(context.link);
    const std::optional<SettingsArea> settingsArea = SettingsAreaOf(context.link.Identity());
    if (!settingsArea || area.size() != settingsArea->size) {
        Stop(context, StatusCode::Failed);
        return StatusCode::Failed;
    }
    context.mainWindow.SetText(kStatusLineId, kWritingProfilesText);
    std::vector<uint8_t> image(kSettingsAreaBytes, 0xFF);
    std::copy(area.begin(), area.end(), image.begin());
    const StatusCode status = WriteImage(context, *settingsArea, image, WriteMode::Write);
    ShowStatus(context.mainWindow, kStatusLineId, status);
    return status;
}

}  // namespace zelvo
