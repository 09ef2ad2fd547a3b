#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backup/backup_files.h"
#include "backup/operation_record.h"
#include "backup/restore.h"
#include "devicelink/attached_board.h"
#include "devicelink/board_pin.h"
#include "firmware/device_version.h"
#include "form/status_line.h"
#include "form/templates.h"
#include "platform/file_names.h"
#include "settings/profile_file.h"
#include "settings/profile_sets.h"
#include "settings/servo_defaults.h"
#include "settings/servo_units.h"
#include "transfer/settings_area.h"
#include "ui/about_box.h"
#include "ui/binding_clear.h"
#include "ui/board_chooser.h"
#include "ui/main_window_logic.h"
#include "ui/main_window_logic_internal.h"
#include "ui/restore_list.h"
#include "ui/servo_tests.h"
#include "ui/total_clear_end.h"

namespace zelvo {
namespace {

// Commands that talk to the board, some after a question: with no board attached they say so
// instead, and ask nothing.
bool NeedsBoard(uint16_t id) {
    switch (id) {
        case kSaveSettingsButtonId:
        case kMenuUpdateFirmwareId:
        case kMenuTotalClearId:
        case kMenuClearBindingId:
        case kMenuRestartDeviceId:
        case kTestSequenceCommand:
        case kTestCh1Position1Command:
        case kTestCh1Position2Command:
        case kTestLockPositionCommand:
        case kTestUnlockPositionCommand:
            return true;
        default:
            return false;
    }
}

}  // namespace

const MainWindowLogic::CommandEntry* MainWindowLogic::FindCommand(uint16_t id) {
    using L = MainWindowLogic;
    static constexpr CommandEntry kCommands[] = {
        {kMenuAboutId, &L::ShowAbout, false},
        {kTestSequenceCommand, &L::ServoTest, true},
        {kRestartPollCommandId, &L::RestartPoll, false},
        {kTestCh1Position1Command, &L::ServoTest, true},
        {kTestCh1Position2Command, &L::ServoTest, true},
        {kTestLockPositionCommand, &L::ServoTest, true},
        {kTestUnlockPositionCommand, &L::ServoTest, true},
        {kMenuOpenId, &L::OpenFile, false},
        {kMenuUpdateFirmwareId, &L::UpdateFirmware, true},
        {kMenuRestartDeviceId, &L::RestartDevice, true},
        {kResetToDefaultsButtonId, &L::ResetToDefaults, false},
        // The save reads the board's firmware version for the file's header.
        {kMenuSaveSetId, &L::SaveSetToFile, true},
        {kMenuExitId, &L::Exit, false},
        {kSaveSettingsButtonId, &L::SaveToDevice, true},
        {kPollCommandId, &L::PollOnce, true},
        {kGetSettingsButtonId, &L::GetFromDevice, true},
        {kMenuMillisecondsId, &L::ServoUnit, false},
        {kMenuDegreesId, &L::ServoUnit, false},
        {kMenuTotalClearId, &L::TotalClear, true},
        {kMenuClearBindingId, &L::ClearBinding, true},
        {kMenuRestoreBackupId, &L::RestoreBackup, true},
        {kMenuChooseBoardId, &L::ChooseBoard, true},
    };
    for (const CommandEntry& entry : kCommands) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

void MainWindowLogic::OnCommand(uint16_t id, uint16_t /*notification*/) {
    if (!TakesInput()) {
        return;
    }
    // The main window carries Set #1.
    const CommandEntry* entry = FindCommand(id);
    if (entry != nullptr && entry->deviceOperation) {
        BusyScope busy(busy_);
        if (NeedsBoard(id) && !BoardAttached()) {
            // Nothing to ask about: the command could only fail.
            ShowStatus(MainWindow(), kStatusLineId, StatusCode::UsbIoError);
            prompts_.Notify(kNoBoardText, kBlockedBoardCaption);
            return;
        }
        const bool waitingForBoard = link_.PinArmed();
        Dispatch(id, 0, Bank().slots[0]);
        if (waitingForBoard && link_.Pinned()) {
            // The command found the window's first board: the serial shown is the board spoken
            // to.
            MainWindow().SetText(kSerialNumberTextId, IdentityText(link_.Identity()));
        }
        TakeBoardSets();
        NoteUnfinishedUpdate();
        RefreshSerialField();
        if (settings_.InterruptRequested()) {
            // Held off while the board was being changed; the user asked the program to end.
            diagnostics_.Trace("Interrupt requested during the operation: the program ends\n");
            Close(1);
        }
        return;
    }
    Dispatch(id, 0, Bank().slots[0]);
    if (!closed_) {
        RefreshSerialField();
    }
}

void MainWindowLogic::Dispatch(uint16_t id, int page, SettingSlots& slots) {
    if (const CommandEntry* entry = FindCommand(id)) {
        (this->*entry->handler)(id, page, slots);
        return;
    }
    // Settings controls; ids that are none (the clickable status texts) change nothing.
    Controls().HandleSettingCommand(page, slots, id);
}

void MainWindowLogic::ShowAbout(uint16_t, int, SettingSlots&) {
    AboutBox box(caption_);
    if (ports_.showAbout) {
        ports_.showAbout(box);
    }
}

void MainWindowLogic::ServoTest(uint16_t id, int, SettingSlots& slots) {
    RunServoTest(link_, id, slots);
}

void MainWindowLogic::RestartPoll(uint16_t, int, SettingSlots&) {
    poll_.Restart();
}

void MainWindowLogic::OpenFile(uint16_t, int, SettingSlots&) {
    OpenProfileFile(Bank(), Controls(), prompts_, &link_.Identity());
}

void MainWindowLogic::UpdateFirmware(uint16_t, int, SettingSlots&) {
    const BoardNamingPrompts::NamingBoard naming(questions_, BoardQuestionLineNow());
    if (!maintenance_.firmwareUpdate) {
        return;
    }
    maintenance_.firmwareUpdate();
    // An update that ended "OK" left the board running the image; after any other end, ask the
    // board whether its loader still waits for an application.
    Transfer().applicationMissing = MainWindow().HasError(kStatusLineId) &&
                                    !ReadBoardVersion(link_) && BoardVersionMissing(link_);
}

void MainWindowLogic::RestartDevice(uint16_t, int, SettingSlots&) {
    if (maintenance_.restartBoard) {
        maintenance_.restartBoard();
    }
}

void MainWindowLogic::ResetToDefaults(uint16_t, int page, SettingSlots&) {
    ApplyServoDefaults(Bank(), page, prompts_, Controls());
}

void MainWindowLogic::SaveSetToFile(uint16_t, int, SettingSlots&) {
    SaveProfileFile(
        Bank(), link_.Identity(), [this] { return ReadBoardVersion(link_); }, prompts_);
}

void MainWindowLogic::Exit(uint16_t, int, SettingSlots&) {
    OnClose();
}

void MainWindowLogic::SaveToDevice(uint16_t, int, SettingSlots&) {
    const BoardNamingPrompts::NamingBoard naming(questions_, BoardQuestionLineNow());
    WriteSettingsToBoard(Transfer(), WriteMode::Write);
}

void MainWindowLogic::PollOnce(uint16_t, int, SettingSlots&) {
    poll_.PollCommand();
}

void MainWindowLogic::GetFromDevice(uint16_t, int, SettingSlots&) {
    // The one command that turns the window to another board: the user reads whichever board is
    // attached once the one the window was bound to has gone.
    RebindToAttachedBoard(link_);
    ReadSettingsFromBoard(Transfer(), true);
    MainWindow().SetText(kSerialNumberTextId, IdentityText(link_.Identity()));
    RefreshBoardPlace();
}

void MainWindowLogic::ChooseBoard(uint16_t, int, SettingSlots&) {
    const std::vector<BoardChoice> choices = AttachedBoardChoices(link_);
    if (choices.empty()) {
        prompts_.Notify(kNoBoardText, kBlockedBoardCaption);
        return;
    }
    std::vector<std::string> items;
    for (const BoardChoice& choice : choices) {
        items.push_back(choice.item);
    }
    const std::optional<size_t> chosen =
        prompts_.ChooseFromList(kChooseBoardText, kChooseBoardCaption, items);
    if (!chosen) {
        return;
    }
    // From now on the window speaks to this board only, as it did to the first one.
    link_.PinTo(BoardPin::Of(choices[*chosen].board));
    link_.USBDeviceDetect_Win32();
    settings_.StartUpRead();
    OfferRecovery();
    RefreshBoardPlace();
}

std::string MainWindowLogic::BoardQuestionLineNow() {
    return BoardQuestionLine(link_.ListAttachedBoards(), link_.Identity());
}

void MainWindowLogic::RefreshBoardPlace() {
    boardPlace_ = BoardPlaceText(link_.ListAttachedBoards(), link_.Identity());
}

void MainWindowLogic::TakeBoardSets() {
    if (bankMatchesBoard_) {
        boardSets_ = SetsOnScreen();
        bankMatchesBoard_ = false;
    }
}

void MainWindowLogic::RefreshSerialField() {
    std::string text = MainWindow().GetText(kSerialNumberTextId);
    if (!serialSuffix_.empty() && text.size() >= serialSuffix_.size() &&
        text.compare(text.size() - serialSuffix_.size(), serialSuffix_.size(), serialSuffix_) ==
            0) {
        text.resize(text.size() - serialSuffix_.size());
    }
    std::string suffix = text.empty() ? "" : boardPlace_;
    if (UnsavedEdits()) {
        suffix += text.empty() ? "*" : " *";
    }
    serialSuffix_ = suffix;
    text += suffix;
    if (MainWindow().GetText(kSerialNumberTextId) != text) {
        MainWindow().SetText(kSerialNumberTextId, text);
    }
    // The title bar carries the mark too: it shows when the window is small or behind others.
    const std::string title = UnsavedEdits() ? caption_ + " *" : caption_;
    if (!caption_.empty() && MainWindow().Caption() != title) {
        MainWindow().SetCaption(title);
    }
}

bool MainWindowLogic::BoardAttached() {
    const BoardListing listing = link_.ListAttachedBoards();
    if (!listing.blocked.empty()) {
        return true;
    }
    const std::optional<BoardPin>& pin = link_.Pinned();
    return std::any_of(listing.boards.begin(), listing.boards.end(),
                       [&pin](const BoardIdentity& board) { return !pin || pin->Matches(board); });
}

std::vector<uint8_t> MainWindowLogic::SetsOnScreen() {
    // Packed from a copy: the bank's own records change only when the sets are saved.
    ProfileBank copy = Bank();
    return PackProfileSets(copy, link_.Identity());
}

bool MainWindowLogic::UnsavedEdits() {
    return boardSets_ && SetsOnScreen() != *boardSets_;
}

void MainWindowLogic::ServoUnit(uint16_t id, int, SettingSlots&) {
    Controls().SelectServoUnit(id);
}

void MainWindowLogic::TotalClear(uint16_t, int, SettingSlots&) {
    const BoardNamingPrompts::NamingBoard naming(questions_, BoardQuestionLineNow());
    TransferContext& transfer = Transfer();
    std::optional<StatusCode> cleared;
    // The window offers what the board needs once the clear is over, the update among it.
    transfer.holdUpdateOffer = true;
    transfer.updateWanted = false;
    TotalClearAndReread(transfer, &cleared);
    transfer.holdUpdateOffer = false;
    // A clear that did not run, or failed, has said so in its own message box.
    if (cleared && !IsError(*cleared)) {
        FollowTotalClear(transfer, prompts_, events_, maintenance_);
    }
}

void MainWindowLogic::ClearBinding(uint16_t, int, SettingSlots&) {
    if (link_.Identity().BoardType() == 0) {
        link_.USBDeviceDetect_Win32();
    }
    if (const std::optional<std::string> none = NoBindingText(link_.Identity())) {
        // Nothing to clear: the board is not touched.
        prompts_.Notify(*none, kClearBindingCaption);
        return;
    }
    const BoardNamingPrompts::NamingBoard naming(questions_, BoardQuestionLineNow());
    if (!prompts_.AskYesNo(std::string(kClearBindingWarningText) + "\n\n" + kClearBindingQuestion,
                           kClearBindingCaption, QuestionDefault::No)) {
        return;
    }
    const BoardOperation operation(link_);
    if (!maintenance_.clearBinding) {
        return;
    }
    const std::optional<std::string> failure = maintenance_.clearBinding();
    ShowStatus(MainWindow(), kStatusLineId, failure ? StatusCode::Failed : StatusCode::Ok);
    prompts_.Notify(
        failure ? *failure : std::string(kBindingClearedStatus) + ".\n\n" + kBindAgainText,
        kClearBindingCaption);
}

void MainWindowLogic::RestoreBackup(uint16_t, int, SettingSlots&) {
    const BoardOperation operation(link_);
    if (link_.Identity().BoardType() == 0) {
        link_.USBDeviceDetect_Win32();
    }
    const BoardIdentity& board = link_.Identity();
    if (board.BoardType() == 0) {
        prompts_.Notify(kNoBoardForRestoreText, kRestoreQuestionCaption);
        ShowStatus(MainWindow(), kStatusLineId, StatusCode::UsbIoError);
        return;
    }
    if (!backups_ || backups_->folder.empty()) {
        prompts_.Notify(kNoBackupsFolderText, kRestoreQuestionCaption);
        return;
    }
    const std::filesystem::path& folder = backups_->folder;
    const std::vector<BackupEntry> entries = BoardBackupsNewestFirst(folder, board);
    if (entries.empty()) {
        const std::string serial = board.SerialText(BoardIdentity::kSerialBufferBytes / 2);
        const std::string where = Utf8FromPath(folder / PathFromUtf8(BackupFolderName(serial)));
        std::vector<char> text(serial.size() + where.size() + 128);
        std::snprintf(text.data(), text.size(), kNoBackupsFormat, serial.c_str(), where.c_str());
        prompts_.Notify(text.data(), kRestoreQuestionCaption);
        return;
    }
    const std::vector<std::string> items =
        RestoreListRows(entries, board, ReadOperationRecord(BoardBackupFolder(folder, board)),
                        Controls().DegreesShown(), ports_.timeText);
    const std::optional<size_t> chosen =
        prompts_.ChooseFromList(kRestoreChoiceText, kRestoreQuestionCaption, items);
    if (!chosen) {
        return;
    }
    const BoardNamingPrompts::NamingBoard naming(questions_, BoardQuestionLineNow());
    const RestoreResult result =
        zelvo::RestoreBackup(Transfer(), &*backups_, entries[*chosen], false);
    const bool wrote = result.outcome == RestoreOutcome::Restored ||
                       (result.outcome == RestoreOutcome::Failed && !result.boardUnchanged);
    if (wrote) {
        // What the board holds now is what the window shows, so that the next Save does not
        // write the replaced values back; the unsaved-edits mark follows the read.
        ReadSettingsFromBoard(Transfer(), false);
    }
    if (result.outcome == RestoreOutcome::Refused || result.outcome == RestoreOutcome::Failed) {
        prompts_.Notify(result.message, kRestoreQuestionCaption);
        ShowStatus(MainWindow(), kStatusLineId, StatusCode::Failed);
    }
}

}  // namespace zelvo
