#include "ui/main_window_logic.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "backup/update_operation.h"
#include "devicelink/board_pin.h"
#include "form/status_line.h"
#include "form/templates.h"
#include "ui/diagnostics_start.h"
#include "ui/main_window_logic_internal.h"
#include "ui/main_window_setup.h"
#include "ui/recovery.h"
#include "ui/servo_tests.h"

namespace zelvo {
namespace {

constexpr uint32_t kDebugOnPauseMs = 1000;
constexpr BoardCommandBytes kMultiAvCommand{19, 19, 19, 5};

}  // namespace

MainWindowLogic::MainWindowLogic(const MainWindowServices& services, MainWindowPorts ports,
                                 MaintenanceActions maintenance)
    : link_(services.link),
      questions_(services.prompts),
      prompts_(questions_),
      events_(services.events),
      resources_(services.resources),
      diagnostics_(services.diagnostics),
      clock_(services.clock),
      workingDirectory_(services.workingDirectory),
      ports_(std::move(ports)),
      maintenance_(std::move(maintenance)),
      backups_(services.backups),
      settings_(services.link, questions_, services.events, services.resources,
                services.diagnostics, backups_ ? &*backups_ : nullptr),
      log_(services.diagnostics, settings_.Bank(), services.workingDirectory),
      poll_(services.link, services.events, log_, settings_.MainWindow()) {
    if (backups_) {
        // What the end of an operation cannot note or remove goes to the program's log.
        backups_->diagnostics = &diagnostics_;
    }
    log_.SetPictureViewer(ports_.pictureViewer);
    // What the board holds is what a read loaded or a save wrote; Quit asks while the screen
    // holds something else.
    // The sets are taken once the command is over: what the window itself still changes after
    // the read (units, rules of the controls) is not the user's edit.
    Transfer().bankMatchesBoard = [this] { bankMatchesBoard_ = true; };
    // A control mode that wants the board's messages has checked "Get Messages"; the window then
    // sends itself command 102, inside the command that changed the mode.
    Controls().SetDeviceMessagesHook(
        [this] { Dispatch(kRestartPollCommandId, 0, Bank().slots[0]); });
}

void MainWindowLogic::SetPorts(MainWindowPorts ports) {
    ports_ = std::move(ports);
    log_.SetPictureViewer(ports_.pictureViewer);
}

void MainWindowLogic::InitDialog() {
    InitWindow();
    InitBoard();
}

void MainWindowLogic::InitWindow() {
    if (windowInitialised_) {
        return;
    }
    windowInitialised_ = true;
    Form& window = MainWindow();
    caption_ = FormatWindowCaption(window.Caption());
    window.SetCaption(caption_);
    // Tabs and pages, sliders, the "Default Profile" list, tool-tips and LEDs, each set's page.
    // The viewer lookup that sits between the tool-tips and the pages touches none of them, so it
    // follows here.
    settings_.BuildForms();
    TracePictureViewerLookup(diagnostics_, ports_.pictureViewer);
    // What the window shows before the board has answered; the read says the same when it
    // starts.
    window.SetText(kControllerInstructionsId,
                   InstructionText(resources_, kControllerInstructionsResource));
    window.SetText(kReceiverInstructionsId,
                   InstructionText(resources_, kReceiverInstructionsResource));
    window.SetText(kStatusLineId, kReadingProfilesText);
}

void MainWindowLogic::InitBoard() {
    if (initialised_) {
        return;
    }
    InitWindow();
    initialised_ = true;
    BusyScope busy(busy_);
    // The window is bound to the board it shows: the first one found, now or, with none attached
    // yet, by a later poll. Only "Get settings from Device" and "Choose Board..." turn it to
    // another.
    link_.PinBoard();
    settings_.StartUpRead();
    OfferRecovery();
    NoteUnfinishedUpdate();

    MainWindow().SetCheck(kGetMessagesCheckBoxId, true);
    Dispatch(kRestartPollCommandId, 0, Bank().slots[0]);
    NoticeBlockedBoards();
    TakeBoardSets();
    // With no board read, what the window opened with stands for the board: Quit asks once the
    // user has changed it.
    if (!boardSets_) {
        boardSets_ = SetsOnScreen();
    }
    // With other boards attached, the serial field says which one the window talks to.
    RefreshBoardPlace();
    RefreshSerialField();
}

void MainWindowLogic::OfferRecovery() {
    if (!backups_ || link_.Identity().BoardType() == 0) {
        return;
    }
    const std::optional<PendingRecovery> pending =
        FindPendingRecovery(*backups_, link_.Identity(), prompts_.ShownIn());
    if (!pending) {
        return;
    }
    diagnostics_.Trace("%s\n", pending->Question().c_str());
    if (pending->RunsUpdateAgain() && pending->record.image) {
        // The window installs the built-in images only: it must not finish the update with one.
        const std::string& path = pending->record.image->path;
        std::vector<char> text(std::string_view(kUpdateImageFileFormat).size() + 2 * path.size());
        std::snprintf(text.data(), text.size(), kUpdateImageFileFormat, path.c_str(), path.c_str());
        prompts_.Notify(pending->Question(ports_.timeText) + "\n" + text.data(), kRecoveryCaption);
        return;
    }
    if (pending->RunsUpdateAgain()) {
        // The update's own question follows, once the start-up is over.
        if (!Transfer().updateOffered) {
            events_.PostCommand(kMenuUpdateFirmwareId);
        }
        return;
    }
    if (!prompts_.AskYesNo(pending->Question(ports_.timeText), kRecoveryCaption,
                           QuestionDefault::No)) {
        return;
    }
    const BoardOperation operation(link_);
    const RestoreResult result = WriteBackSavedSettings(Transfer(), *backups_, *pending);
    if (result.outcome == RestoreOutcome::Restored) {
        // What the board holds now is what the window shows.
        ReadSettingsFromBoard(Transfer(), false);
        return;
    }
    if (!result.message.empty()) {
        prompts_.Notify(result.message, kRecoveryCaption);
    }
    ShowStatus(MainWindow(), kStatusLineId, StatusCode::Failed);
}

void MainWindowLogic::NoteUnfinishedUpdate() {
    const BoardIdentity& board = link_.Identity();
    const bool unfinished = board.BoardType() != 0 &&
                            (Transfer().applicationMissing ||
                             (backups_ && FindUnfinishedUpdate(*backups_, board).has_value()));
    poll_.SetUpdateUnfinished(unfinished);
    // A failure the last operation showed stays until the poll's next look.
    if (unfinished && !MainWindow().HasError(kStatusLineId)) {
        ShowUpdateUnfinished(MainWindow(), kStatusLineId);
    }
}

void MainWindowLogic::OnTimer(uint32_t timerId) {
    if (timerId != kPollTimerId || !TakesInput()) {
        return;
    }
    BusyScope busy(busy_);
    if (poll_.Tick() && maintenance_.restartBoard) {
        maintenance_.restartBoard();
    }
    NoticeBlockedBoards();
}

void MainWindowLogic::NoticeBlockedBoards() {
    // Once a run: the poll looks for the board again and again, and the status line already says
    // that there is none to talk to.
    if (blockedBoardsNoticed_ || link_.BlockedBoards().empty()) {
        return;
    }
    blockedBoardsNoticed_ = true;
    prompts_.Notify(BlockedBoardsText(link_.BlockedBoards()), kBlockedBoardCaption);
}

void MainWindowLogic::OnKeyUp(uint32_t virtualKey, uint32_t /*keyData*/) {
    if (!TakesInput()) {
        return;
    }
    Form& window = MainWindow();
    if (virtualKey == kVirtualKeyF8) {
        if (diagnostics_.On()) {
            return;
        }
        window.SetText(kStatusLineId, kDebugOnText);
        StartDiagnostics(diagnostics_, true, workingDirectory_);
        clock_.SleepMs(kDebugOnPauseMs);
    } else if (virtualKey == kVirtualKeyF12) {
        BusyScope busy(busy_);
        if (!diagnostics_.On()) {
            window.SetText(kStatusLineId, kDebugMultiAvText);
            StartDiagnostics(diagnostics_, true, workingDirectory_);
        }
        SendBoardCommand(link_, kMultiAvCommand);
    }
}

void MainWindowLogic::OnClose() {
    if (!TakesInput()) {
        return;
    }
    if (UnsavedEdits() &&
        !prompts_.AskYesNo(kUnsavedQuitText, kUnsavedQuitCaption, QuestionDefault::No)) {
        return;
    }
    Close();
}

void MainWindowLogic::Close(int exitCode) {
    closed_ = true;
    if (diagnostics_.On()) {
        diagnostics_.CloseOutput();
    }
    link_.CloseUSBDevice();
    // The window's timers end with the window.
    events_.StopTimer(kPollTimerId);
    if (ports_.quit) {
        ports_.quit(exitCode);
    }
}

}  // namespace zelvo
