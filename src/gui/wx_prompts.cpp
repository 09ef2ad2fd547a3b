#include "gui/wx_prompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
// After the base message dialog it derives from.
#include <wx/generic/msgdlgg.h>

#include "gui/wx_text.h"

namespace zelvo {

namespace {

// The message box is the toolkit's own generic one: a dialog of ours, so its buttons are
// ordinary widgets and it needs no owner.
int ShowMessageBox(const std::string& text, const std::string& caption, long buttons) {
    wxGenericMessageDialog box(nullptr, ToWx(text), ToWx(caption),
                               buttons | wxCENTRE | wxDIALOG_NO_PARENT);
    if ((buttons & wxYES_NO) != 0) {
        // Left alone, a box without a Cancel button takes Escape for its Yes.
        box.SetEscapeId(wxID_NO);
    }
    return box.ShowModal();
}

std::optional<std::string> ChooseFile(wxWindow* owner, const FileDialogSpec& spec, long style) {
    wxFileDialog dialog(owner, ToWx(spec.title), wxString(), ToWx(spec.initialName),
                        ToWx(FileDialogWildcard(spec)), style);
    dialog.SetFilterIndex(0);
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return FromWx(dialog.GetPath());
}

}  // namespace

bool WxPrompts::AskYesNo(const std::string& text, const std::string& caption,
                         QuestionDefault defaultAnswer) {
    const long noDefault = defaultAnswer == QuestionDefault::No ? wxNO_DEFAULT : 0;
    return ShowMessageBox(text, caption, wxYES_NO | noDefault) == wxID_YES;
}

void WxPrompts::Notify(const std::string& text, const std::string& caption) {
    ShowMessageBox(text, caption, wxOK);
}

std::optional<std::string> WxPrompts::ChooseOpenFile(const FileDialogSpec& spec) {
    // No existence check here: a name typed without an extension may stand for a file with one,
    // which the caller works out before it looks for the file (and names a missing one).
    return ChooseFile(fileOwner_, spec, wxFD_OPEN);
}

std::optional<std::string> WxPrompts::ChooseSaveFile(const FileDialogSpec& spec) {
    // No overwrite question here: the program asks its own.
    return ChooseFile(fileOwner_, spec, wxFD_SAVE);
}

std::string FileDialogWildcard(const FileDialogSpec& spec) {
    return spec.filterName + " (" + spec.filterPattern + ")|" + spec.filterPattern;
}

}  // namespace zelvo
