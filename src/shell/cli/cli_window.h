#pragma once

#include <string>

#include "form/set_pages.h"
#include "platform/embedded_resources.h"
#include "platform/event_loop.h"
#include "settings/profile_bank.h"
#include "settings/setting_controls.h"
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
    Form& MainWindow() { return pages_.MainWindow(); }
    ProfileBank& Bank() { return bank_; }
    CliPrompts& GetPrompts() { return prompts_; }
    RecordingEventLoop& Events() { return events_; }

    // The first error the status line showed, or none.
    std::optional<std::string> FirstError() const;
    std::string StatusText() const;

  private:
    // Controls that hold nothing of their own, standing in until the settings controls are on the
    // Forms: the bank's slots keep the values exactly as loaded.
    class DetachedControls : public SettingControls {
      public:
        void PrepareSetPage(int) override {}
        void FillDeviceChoices(int, size_t) override {}
        void FillFixedChoices(int) override {}
        void RefreshSetting(int, SettingSlots&, uint8_t, unsigned) override {}
    };

    SetPages pages_;
    ProfileBank bank_;
    DetachedControls controls_;
    CliPrompts prompts_;
    RecordingEventLoop events_;
    EmbeddedResources resources_;
    TransferContext context_;
    std::optional<std::string> firstError_;
    bool errorPending_ = false;
    std::string pendingText_;
};

}  // namespace zelvo::cli
