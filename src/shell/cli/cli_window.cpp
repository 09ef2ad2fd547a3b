/*
 * Runs the main window's forms for a command and turns what they showed into an exit code. The
 * constructor subscribes to the status line, later transfers change that line, and Outcome() reads
 * what the subscription kept. The first error stays, whatever text follows it.
 */
#include "shell/cli/cli_window.h"

#include <cstdio>

#include "form/templates.h"
#include "shell/cli/exit_codes.h"
#include "transfer/settings_transfer.h"

namespace zelvo::cli {

CliWindow::CliWindow(CliSession& session, bool assumeYes)
    : prompts_(assumeYes),
      settings_(session.Link(), prompts_, events_, resources_, session.GetDiagnostics(),
                session.Backups()) {
    settings_.BuildForms();
    // ShowStatus sets the error colour before the text: an error is taken with the text that
    // follows it.
    Form& window = settings_.MainWindow();
    // The handler holds this object's address, which stays valid because the class cannot be
    // copied.
    window.Subscribe([this, &window](const FormEvent& event) {
        if (event.id != kStatusLineId) {
            return;
        }
        // Comes before the early return below, so that "No data" is noticed even after an error.
        if (event.what == FormChange::Text && window.GetText(kStatusLineId) == kNoDataText) {
            foundNoData_ = true;
        }
        if (firstError_) {
            return;
        }
        if (event.what == FormChange::Error && window.HasError(kStatusLineId)) {
            errorPending_ = true;
            // Kept in case no text follows: if the line reads "A" when the error is set and then
            // "B", FirstError() gives "B", otherwise "A".
            pendingText_ = window.GetText(kStatusLineId);
        } else if (event.what == FormChange::Text && errorPending_) {
            firstError_ = window.GetText(kStatusLineId);
        }
    });
}

std::optional<std::string> CliWindow::FirstError() const {
    if (!firstError_ && errorPending_) {
        return pendingText_;
    }
    return firstError_;
}

int CliWindow::Outcome() {
    // Checked first, so a stopped run prints the stop text and not the status line's error.
    if (StoppedByUser()) {
        return kExitFailed;
    }
    if (const std::optional<std::string> error = FirstError()) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return kExitFailed;
    }
    return kExitDone;
}

int CliWindow::WriteToBoard(bool verify) {
    Context().verifyWrites = verify;
    if (!WriteSettingsToBoard(Context(), WriteMode::Write)) {
        std::fprintf(stderr, "%s\n", kDeclinedText);
        return kExitDeclined;
    }
    const int code = Outcome();
    if (code == kExitDone) {
        std::printf("status: %s\n", StatusText().c_str());
        if (!verify) {
            std::fprintf(stderr, "%s\n", kNotVerifiedText);
        }
    }
    return code;
}

std::string CliWindow::StatusText() const {
    return settings_.MainWindow().GetText(kStatusLineId);
}

bool CliWindow::StoppedByUser() {
    if (!settings_.Interrupts().Stopped()) {
        return false;
    }
    std::fprintf(stderr, "%s\n", settings_.Interrupts().Texts().stopped);
    return true;
}

}  // namespace zelvo::cli
