#include "shell/cli/cli_window.h"

#include "form/templates.h"

namespace zelvo::cli {

CliWindow::CliWindow(CliSession& session, bool assumeYes)
    : prompts_(assumeYes), context_{session.Link(), pages_.MainWindow(),
                                    bank_,          controls_,
                                    prompts_,       events_,
                                    resources_,     session.GetDiagnostics(),
                                    nullptr} {
    session.Link().SetPaintPump(&events_);
    // The settings set-up of the window (pages, choice lists, controls, wiring layout) joins here
    // once its Forms are available; until then the bank is filled without controls.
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
