#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backup/board_backup.h"
#include "devicelink/device_link.h"
#include "form/set_pages.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"
#include "platform/resources.h"
#include "settings/form_setting_controls.h"
#include "settings/profile_bank.h"
#include "transfer/settings_transfer.h"
#include "ui/board_naming_prompts.h"
#include "ui/board_poll.h"
#include "ui/main_window_ports.h"
#include "ui/main_window_settings.h"
#include "ui/message_log.h"

namespace zelvo {

// Keys the main window acts on, as Windows virtual-key codes.
inline constexpr uint32_t kVirtualKeyF8 = 0x77;
inline constexpr uint32_t kVirtualKeyF12 = 0x7B;

inline constexpr const char* kClearBindingQuestion = "Clear stored binding ID?";
// What the window's question says before kClearBindingQuestion.
inline constexpr const char* kClearBindingWarningText =
    "Once the binding is cleared, the transmitter can no longer trigger the release\nuntil the "
    "board is bound to it again.";
inline constexpr const char* kClearBindingCaption = "Clear Binding";
inline constexpr const char* kUnsavedQuitText =
    "Settings on screen have not been saved to the board. Quit anyway?";
inline constexpr const char* kUnsavedQuitCaption = "Quit";
inline constexpr const char* kNoBoardForRestoreText =
    "No board found: plug in the board whose backup you want to write back.";

// The services of the program the main window works through, all owned by the caller.
struct MainWindowServices {
    DeviceLink& link;
    Prompts& prompts;
    EventLoop& events;
    const Resources& resources;
    Diagnostics& diagnostics;
    Clock& clock;
    // Where "debug.cmd", "debug.log" and "img.jpg" live: the program's current directory.
    std::filesystem::path workingDirectory;
    // Where the backups made before every write, Total Clear and firmware update go; none: the
    // board is changed without them.
    std::optional<BackupSettings> backups = std::nullopt;
};

// The main window without its view: the set pages and their Forms, the profile bank and its
// controls, the message log and the board poll. The view mirrors MainWindow() and hands every
// user action to OnCommand, every timer tick to OnTimer, every key release to OnKeyUp and the
// close request to OnClose.
//
// One thread: a device operation runs to its end inside the call that started it. While it runs
// the context is busy, and every entry point drops what reaches it then (the view's paint-only
// pump drops user input and ticks too), so the poll never runs inside another device operation
// and nothing is queued for later.
class MainWindowLogic {
  public:
    explicit MainWindowLogic(const MainWindowServices& services, MainWindowPorts ports = {},
                             MaintenanceActions maintenance = {});
    MainWindowLogic(const MainWindowLogic&) = delete;
    MainWindowLogic& operator=(const MainWindowLogic&) = delete;

    void SetPorts(MainWindowPorts ports);
    void SetMaintenance(MaintenanceActions maintenance) { maintenance_ = std::move(maintenance); }

    // The window's creation: caption, Forms, the first read of the board, degrees, the wiring
    // texts and the start of the poll. Runs once: InitWindow, then InitBoard.
    void InitDialog();
    // The part of the creation that does not talk to the board: caption, Forms, the wiring texts
    // and "Reading profiles..." in the status line. A view can show the window after it, before
    // the board is read. Runs once; until InitBoard has run, the entry points drop what reaches
    // them, as they do during the start-up's device operation.
    void InitWindow();
    // The rest of the creation, which talks to the board: the first read, the recovery offer,
    // degrees and the start of the poll. Runs once, InitWindow first when it has not run.
    void InitBoard();
    // A command of the main window: control or menu id; the notification is not looked at, so
    // every notification of a control runs the handling of its id.
    void OnCommand(uint16_t id, uint16_t notification = 0);
    void OnTimer(uint32_t timerId);
    // Every key release; F8 and F12 switch diagnostics on, F12 also sends its board command.
    void OnKeyUp(uint32_t virtualKey, uint32_t keyData = 0);
    // The close request (close box, "E&xit", "Quit"): the log closed, the device closed, quit.
    void OnClose();

    bool Busy() const { return busy_; }
    bool Closed() const { return closed_; }

    SetPages& Pages() { return settings_.Pages(); }
    Form& MainWindow() { return settings_.MainWindow(); }
    ProfileBank& Bank() { return settings_.Bank(); }
    FormSettingControls& Controls() { return settings_.Controls(); }
    MessageLog& Log() { return log_; }
    BoardPoll& Poll() { return poll_; }
    // The countdown to a delayed board restart that the poll drives; the firmware upload sets it.
    uint16_t& DelayedRestartCount() { return poll_.State().delayedRestart.DelayedRestartCount; }
    DelayedRestart& PendingRestart() { return poll_.State().delayedRestart; }
    DeviceLink& Link() { return link_; }
    TransferContext& Transfer() { return settings_.Transfer(); }
    MainWindowSettings& Settings() { return settings_; }
    // The window's message boxes, as its commands show them.
    Prompts& Questions() { return questions_; }
    // None when the window makes no backups.
    const std::optional<BackupSettings>& Backups() const { return backups_; }

  private:
    class BusyScope;
    struct CommandEntry;
    using Handler = void (MainWindowLogic::*)(uint16_t id, int page, SettingSlots& slots);

    static const CommandEntry* FindCommand(uint16_t id);
    // Runs a command without the busy check: for commands the window sends itself while it
    // works (start-up, the settings controls' poll restart).
    void Dispatch(uint16_t id, int page, SettingSlots& slots);

    void ShowAbout(uint16_t id, int page, SettingSlots& slots);
    void ServoTest(uint16_t id, int page, SettingSlots& slots);
    void RestartPoll(uint16_t id, int page, SettingSlots& slots);
    void OpenFile(uint16_t id, int page, SettingSlots& slots);
    void UpdateFirmware(uint16_t id, int page, SettingSlots& slots);
    void RestartDevice(uint16_t id, int page, SettingSlots& slots);
    void ResetToDefaults(uint16_t id, int page, SettingSlots& slots);
    void SaveSetToFile(uint16_t id, int page, SettingSlots& slots);
    void Exit(uint16_t id, int page, SettingSlots& slots);
    void SaveToDevice(uint16_t id, int page, SettingSlots& slots);
    void PollOnce(uint16_t id, int page, SettingSlots& slots);
    void GetFromDevice(uint16_t id, int page, SettingSlots& slots);
    void ServoUnit(uint16_t id, int page, SettingSlots& slots);
    void TotalClear(uint16_t id, int page, SettingSlots& slots);
    void ClearBinding(uint16_t id, int page, SettingSlots& slots);
    // "Restore Backup...": one of this board's backups, chosen from a list, written back.
    void RestoreBackup(uint16_t id, int page, SettingSlots& slots);
    // "Choose Board...": one of the attached boards, chosen from a list, becomes the window's
    // board and is read as at start.
    void ChooseBoard(uint16_t id, int page, SettingSlots& slots);

    // "Board 'R' RZV000001001A01" for the window's board while several are attached; empty
    // otherwise. The questions of the commands that change the board start with it.
    std::string BoardQuestionLineNow();
    // Looks again at the boards attached, for the serial field's " (1 of 2)".
    void RefreshBoardPlace();
    // The serial field as the last read (or whatever else of the window writes it) left it,
    // followed by the board's place among several and " *" while the screen holds settings the
    // board does not; the window's title carries the same " *".
    void RefreshSerialField();
    // Whether the board the window talks to, or with none yet any board, is attached; a board
    // that is there but may not be opened counts, so that the command says why.
    bool BoardAttached();
    // Once a command is over: the sets a read or save of it left as the board's become what
    // UnsavedEdits compares with.
    void TakeBoardSets();
    // What a save would write differs from what the board was last read with or written.
    bool UnsavedEdits();
    // The sets as a save would write them now: what UnsavedEdits compares.
    std::vector<uint8_t> SetsOnScreen();

    // An entry point acts only while no device operation runs, the window is open and its
    // start-up is not half done.
    bool TakesInput() const { return !busy_ && !closed_ && !StartingUp(); }
    // Between InitWindow and InitBoard: the window may show, the board is not read yet.
    bool StartingUp() const { return windowInitialised_ && !initialised_; }
    void Close(int exitCode = 0);
    // At start-up, for a board whose last operation did not finish: asks to write back the
    // settings saved before it, or offers the firmware update again.
    void OfferRecovery();
    // A board whose last firmware update did not finish (its record says so, or the last read
    // found its loader waiting for an application) is not "OK": the status line (unless it shows
    // a failure) and the poll say so until an update has finished. After start-up and after
    // every command that talks to the board.
    void NoteUnfinishedUpdate();
    // Tells the user, once, of a board that is attached but may not be opened.
    void NoticeBlockedBoards();

    DeviceLink& link_;
    // The window's message boxes; the commands that change a board name it in their questions.
    BoardNamingPrompts questions_;
    Prompts& prompts_;
    EventLoop& events_;
    const Resources& resources_;
    Diagnostics& diagnostics_;
    Clock& clock_;
    std::filesystem::path workingDirectory_;
    MainWindowPorts ports_;
    MaintenanceActions maintenance_;
    std::optional<BackupSettings> backups_;

    MainWindowSettings settings_;
    MessageLog log_;
    BoardPoll poll_;

    // InitWindow, InitBoard have run.
    bool windowInitialised_ = false;
    bool initialised_ = false;
    // Busy: a device operation runs, from the entry point that started it to its end (the
    // start-up, a poll tick, F12 and the commands marked deviceOperation); what reaches the logic
    // meanwhile is dropped. A view may hold input off for longer, e.g. for every command of its
    // own (the toolkit's InputGate::Busy); this flag is what the logic itself relies on, so that
    // it holds for every caller.
    bool busy_ = false;
    bool closed_ = false;
    bool blockedBoardsNoticed_ = false;
    // " (1 of 2)" while other boards were attached at the last look; empty otherwise.
    std::string boardPlace_;
    // What RefreshSerialField added to the field's text last.
    std::string serialSuffix_;
    // The window's title without the unsaved-edits mark RefreshSerialField adds to it.
    std::string caption_;
    // The sets as the board holds them, when the window last read or wrote them.
    std::optional<std::vector<uint8_t>> boardSets_;
    // A read or save of the running command left the bank as the board holds it.
    bool bankMatchesBoard_ = false;
};

}  // namespace zelvo
