#pragma once

#include <string>

#include "platform/embedded_resources.h"
#include "platform/event_loop.h"
#include "shell/cli/cli_prompts.h"
#include "shell/cli/cli_session.h"
#include "ui/main_window_settings.h"

namespace zelvo::cli {

// Said after a write that was not read back.
inline constexpr const char* kNotVerifiedText =
    "Not verified: nothing was read back to check the write (--no-verify)";

// The program's main window without a view: the same Forms, bank, settings controls and
// start-up read as the configuration program's window (MainWindowSettings), so what a command
// reads and writes is what the window would. There is no board poll and no wiring text. Posted
// commands are kept, not run.
class CliWindow {
  public:
    CliWindow(CliSession& session, bool assumeYes);
    CliWindow(const CliWindow&) = delete;
    CliWindow& operator=(const CliWindow&) = delete;

    TransferContext& Context() { return settings_.Transfer(); }
    FormSettingControls& Controls() { return settings_.Controls(); }

    // The window's start-up read (MainWindowSettings::StartUpRead). True when the read
    // succeeded.
    bool StartUpRead() { return settings_.StartUpRead(); }
    uint16_t StoredServoUnit() const { return settings_.StoredServoUnit(); }
    Form& MainWindow() { return settings_.MainWindow(); }
    ProfileBank& Bank() { return settings_.Bank(); }
    // The guard of the window's writes, Total Clears and restores against interrupt requests.
    UploadInterrupts& Interrupts() { return settings_.Interrupts(); }
    // A write the user stopped with a second interrupt: says so on standard error. The run must
    // then end with kExitFailed.
    bool StoppedByUser();
    CliPrompts& GetPrompts() { return prompts_; }
    RecordingEventLoop& Events() { return events_; }

    // The first error the status line showed, or none.
    std::optional<std::string> FirstError() const;
    // The exit code of what the window did: kExitFailed when the user stopped it (said by
    // StoppedByUser) or when the status line showed an error (the text goes to standard error),
    // kExitDone otherwise.
    int Outcome();
    // Writes the window's sets to the board as its "Save settings to Device" does, checked by a
    // read-back when `verify` (without it, kNotVerifiedText on standard error once done). The exit
    // code: kExitDeclined (said on standard error) when the question was answered No, otherwise
    // Outcome(); when done, "status: TEXT" on standard output. The board's type must have been
    // checked: a refusal reads as the question's No.
    int WriteToBoard(bool verify);
    std::string StatusText() const;
    // The read found no settings on the board ("No data") and loaded the default records.
    bool FoundNoData() const { return foundNoData_; }

  private:
    CliPrompts prompts_;
    RecordingEventLoop events_;
    EmbeddedResources resources_;
    MainWindowSettings settings_;
    std::optional<std::string> firstError_;
    bool errorPending_ = false;
    std::string pendingText_;
    bool foundNoData_ = false;
};

}  // namespace zelvo::cli
