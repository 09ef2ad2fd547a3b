#pragma once

#include <string>

#include "form/set_pages.h"
#include "platform/embedded_resources.h"
#include "platform/event_loop.h"
#include "settings/form_setting_controls.h"
#include "settings/profile_bank.h"
#include "shell/cli/cli_prompts.h"
#include "shell/cli/cli_session.h"
#include "transfer/settings_transfer.h"

namespace zelvo::cli {

// The program's main window without a view: the same Forms, bank and settings controls the
// configuration program starts from, so what a command reads and writes is what the window
// would. Posted commands are kept, not run.
class CliWindow {
  public:
    CliWindow(CliSession& session, bool assumeYes);
    ~CliWindow();
    CliWindow(const CliWindow&) = delete;
    CliWindow& operator=(const CliWindow&) = delete;

    TransferContext& Context() { return context_; }
    FormSettingControls& Controls() { return controls_; }

    // The window's start: the board's settings read without a question, then the servo units
    // switched to degrees. True when the read succeeded.
    bool StartUpRead();
    Form& MainWindow() { return pages_.MainWindow(); }
    ProfileBank& Bank() { return bank_; }
    CliPrompts& GetPrompts() { return prompts_; }
    RecordingEventLoop& Events() { return events_; }

    // The first error the status line showed, or none.
    std::optional<std::string> FirstError() const;
    std::string StatusText() const;

  private:
    SetPages pages_;
    ProfileBank bank_;
    FormSettingControls controls_;
    CliPrompts prompts_;
    RecordingEventLoop events_;
    EmbeddedResources resources_;
    TransferContext context_;
    std::optional<std::string> firstError_;
    bool errorPending_ = false;
    std::string pendingText_;
};

}  // namespace zelvo::cli
