/*
 * Keeps the text and bar of the upload's progress window in a Form and formats the texts shown
 * there. A host, if given, is told when the dialog opens and closes; in between, the setters only
 * change the Form.
 */
#include "firmware/progress_dialog.h"

#include <cstdint>
#include <cstdio>

#include "form/templates.h"

namespace zelvo {

std::string UpdatingText(int32_t bytes) {
    char text[48];
    std::snprintf(text, sizeof text, "Updating %d bytes", bytes);
    return text;
}

std::string ErasingAddressText(uint32_t address) {
    char text[32];
    std::snprintf(text, sizeof text, "Addr %x", address);
    return text;
}

ProgressDialog::ProgressDialog(ProgressHost* host, const Diagnostics& diagnostics)
    : host_(host), form_(BuildForm(ProgressDialogTemplate())) {
    // The log line names the window; the Form's address serves as its handle.
    diagnostics.Trace("InitDlg Handle=%x\n",
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(&form_)));
    // The host is told last, when the form is built, so it can use the dialog at once.
    if (host_ != nullptr) {
        host_->Opened(*this);
    }
}

ProgressDialog::~ProgressDialog() {
    // Members are destroyed after this body, so the form is still valid while the host handles
    // Closed.
    if (host_ != nullptr) {
        host_->Closed(*this);
    }
}

void ProgressDialog::SetText(const std::string& text) {
    form_.SetText(kProgressTextId, text);
}

std::string ProgressDialog::Text() const {
    return form_.GetText(kProgressTextId);
}

void ProgressDialog::SetUpBar(uint16_t maximum) {
    form_.SetRange(kProgressBarId, 0, maximum);
    form_.SetStep(kProgressBarId, 1);
    // Returns the bar to the start, so a second call begins a new run.
    form_.SetPos(kProgressBarId, 0);
}

void ProgressDialog::Step() {
    form_.StepIt(kProgressBarId);
}

int32_t ProgressDialog::Position() const {
    return form_.GetPos(kProgressBarId);
}

int32_t ProgressDialog::Maximum() const {
    const Control* bar = form_.Find(kProgressBarId);
    return bar == nullptr ? 0 : bar->rangeMax;
}

}  // namespace zelvo
