#include "shell/cli/cli_window.h"

#include "form/templates.h"
#include "settings/servo_units.h"
#include "settings/setting_layouts.h"
#include "settings/settings_forms.h"

namespace zelvo::cli {

CliWindow::CliWindow(CliSession& session, bool assumeYes)
    : controls_(pages_, bank_, session.Link().Identity()),
      prompts_(assumeYes),
      context_{session.Link(),
               pages_.MainWindow(),
               bank_,
               controls_,
               prompts_,
               events_,
               resources_,
               session.GetDiagnostics(),
               ShowBoardTypeLayout} {
    session.Link().SetPaintPump(&events_);
    if (session.Backups() != nullptr) {
        context_.backupArea = TransferBackupHook(
            BackupContext{*session.Backups(), session.Link(), prompts_, session.GetDiagnostics()});
    }
    context_.verifyWrites = true;
    InitSettingsForms(controls_);
    // ShowStatus sets the error colour before the text: an error is taken with the text that
    // follows it.
    Form& window = pages_.MainWindow();
    window.Subscribe([this, &window](const FormEvent& event) {
        if (event.id != kStatusLineId || firstError_) {
            return;
        }
        if (event.what == FormChange::Error && window.HasError(kStatusLineId)) {
            errorPending_ = true;
            pendingText_ = window.GetText(kStatusLineId);
        } else if (event.what == FormChange::Text && errorPending_) {
            firstError_ = window.GetText(kStatusLineId);
        }
    });
}

CliWindow::~CliWindow() {
    // The session's link outlives this window and its event loop.
    context_.link.SetPaintPump(nullptr);
}

bool CliWindow::StartUpRead() {
    const bool read = ReadSettingsFromBoard(context_, false);
    controls_.SelectServoUnit(kDegreesCommand);
    return read;
}

std::optional<std::string> CliWindow::FirstError() const {
    if (!firstError_ && errorPending_) {
        return pendingText_;
    }
    return firstError_;
}

std::string CliWindow::StatusText() const {
    return pages_.MainWindow().GetText(kStatusLineId);
}

}  // namespace zelvo::cli
