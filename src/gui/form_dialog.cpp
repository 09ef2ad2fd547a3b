#include "gui/form_dialog.h"

#include "form/templates.h"
#include "gui/dialog_font.h"
#include "gui/form_templates.h"
#include "gui/input_gate.h"
#include "gui/wx_text.h"

namespace zelvo {

namespace {

long DialogStyleOf(const Form& form) {
    const DialogTemplate* dialog = TemplateOf(form);
    const uint32_t style = dialog != nullptr ? dialog->style : kDialogCaption;
    long wxStyle = 0;
    wxStyle |= (style & kDialogCaption) != 0 ? wxCAPTION : 0;
    wxStyle |= (style & kDialogSystemMenu) != 0 ? (wxSYSTEM_MENU | wxCLOSE_BOX) : 0;
    wxStyle |= (style & kDialogTopmost) != 0 ? wxSTAY_ON_TOP : 0;
    return wxStyle;
}

wxFont FontOf(const Form& form) {
    const DialogTemplate* dialog = TemplateOf(form);
    return dialog != nullptr ? DialogFont(dialog->fontName, dialog->fontPoints) : DialogFont("", 8);
}

}  // namespace

FormDialog::FormDialog(wxWindow* owner, Form& form, InputGate& gate, const Resources& resources,
                       CommandHandler command)
    : wxDialog(owner, wxID_ANY, ToWx(form.Caption()), wxDefaultPosition, wxDefaultSize,
               DialogStyleOf(form) | (owner == nullptr ? wxDIALOG_NO_PARENT : 0)),
      form_(form),
      pictures_(resources) {
    panel_ = new FormPanel(this, form_, gate, pictures_, FontOf(form_), std::move(command), {});
    SetClientSize(panel_->FormPixelSize());
    panel_->OnGrown([this](const wxSize& size) { SetClientSize(size); });
    // Closing is the Form's handler's decision, never the Escape key's.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
        if (event.CanVeto()) {
            event.Veto();
        }
    });
    Centre(wxBOTH);
    subscription_ = form_.Subscribe([this](const FormEvent& event) { OnFormEvent(event); });
}

FormDialog::~FormDialog() {
    if (subscription_ != 0) {
        form_.Unsubscribe(subscription_);
    }
}

bool FormDialog::Destroy() {
    panel_->Detach();
    if (subscription_ != 0) {
        form_.Unsubscribe(subscription_);
        subscription_ = 0;
    }
    return wxDialog::Destroy();
}

int FormDialog::RunModal() {
    return ShowModal();
}

void FormDialog::EndForm(int result) {
    if (IsModal()) {
        EndModal(result);
    } else {
        Hide();
    }
}

void FormDialog::OnFormEvent(const FormEvent& event) {
    if (event.what == FormChange::Caption) {
        SetTitle(ToWx(form_.Caption()));
    }
    // A window left open while an operation works (the progress window) is painted on every
    // change: the operation may not look at the events until it ends.
    if (IsShown() && !IsModal()) {
        Update();
    }
}

void FormDialogCloser::operator()(FormDialog* dialog) const {
    if (dialog != nullptr) {
        dialog->Destroy();
    }
}

ModelessFormDialog OpenProgressWindow(wxWindow* owner, Form& progress, InputGate& gate,
                                      const Resources& resources) {
    ModelessFormDialog dialog(new FormDialog(owner, progress, gate, resources));
    dialog->Show();
    // Shown, and the question that led here gone, before the first chunk goes out.
    gate.PumpPaintOnly();
    return dialog;
}

int RunAboutBox(wxWindow* owner, Form& about, InputGate& gate, const Resources& resources) {
    FormDialog* dialog = nullptr;
    FormDialog box(owner, about, gate, resources, [&dialog](uint16_t id, int) {
        if (id == kAboutOkButtonId && dialog != nullptr) {
            dialog->EndForm(1);
        }
    });
    dialog = &box;
    // Escape closes the box as its one button does: there is nothing to cancel.
    box.Bind(wxEVT_CHAR_HOOK, [&box](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) {
            box.EndForm(1);
            return;
        }
        event.Skip();
    });
    return box.RunModal();
}

}  // namespace zelvo
