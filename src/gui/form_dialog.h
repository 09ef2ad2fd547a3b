#pragma once

#include <cstdint>
#include <memory>

#include <wx/dialog.h>

#include "form/form.h"
#include "gui/form_panel.h"
#include "gui/picture_store.h"

namespace zelvo {

class InputGate;
class Resources;

// A small window of any Form (the progress window, the About box): the Form's caption and
// controls at the template's size, following the Form as it changes. Its commands go to the
// handler through the gate; the handler ends a modal run with EndForm.
class FormDialog : public wxDialog {
  public:
    FormDialog(wxWindow* owner, Form& form, InputGate& gate, const Resources& resources,
               CommandHandler command = {});
    ~FormDialog() override;

    // Runs the dialog modally until the handler calls EndForm; answers the result it gave.
    int RunModal();
    void EndForm(int result);

    // Leaves the Form at once; the toolkit deletes the window later, maybe after the Form.
    bool Destroy() override;

    FormPanel& Panel() { return *panel_; }
    wxWindow* Widget(uint16_t id) const { return panel_->Widget(id); }

  private:
    void OnFormEvent(const FormEvent& event);

    Form& form_;
    PictureStore pictures_;
    FormPanel* panel_ = nullptr;
    int subscription_ = 0;
};

// The upload's progress window: modeless, without owner, on top of every window, shown at once
// and painted whenever the operation pumps. Destroy it with Destroy() or let the pointer go.
struct FormDialogCloser {
    void operator()(FormDialog* dialog) const;
};
using ModelessFormDialog = std::unique_ptr<FormDialog, FormDialogCloser>;
// The progress window of an upload, kept above `owner` (the main window, when there is one).
ModelessFormDialog OpenProgressWindow(wxWindow* owner, Form& progress, InputGate& gate,
                                      const Resources& resources);

// The About box, modal over `owner`: the "Ok" button (command 1), Enter or Escape closes it with
// 1; no other command closes it.
int RunAboutBox(wxWindow* owner, Form& about, InputGate& gate, const Resources& resources);

}  // namespace zelvo
