#include "gui/wx_prompts.h"

#include <algorithm>

#include <wx/arrstr.h>
#include <wx/choicdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textwrapper.h>
#include <wx/utils.h>
// After the base message dialog it derives from.
#include <wx/generic/msgdlgg.h>

#include "gui/paint_now.h"
#include "gui/wx_text.h"

namespace zelvo {

namespace {

// The user's turn: the pointer is an arrow over a box or a file dialog even while a command runs,
// and busy again after. (The toolkit's own wxBusyCursorSuspender is not built into its Windows
// port.)
class UsersTurn {
  public:
    UsersTurn() {
        while (wxIsBusy()) {
            wxEndBusyCursor();
            ++suspended_;
        }
    }
    ~UsersTurn() {
        for (int i = 0; i < suspended_; ++i) {
            wxBeginBusyCursor();
        }
    }
    UsersTurn(const UsersTurn&) = delete;
    UsersTurn& operator=(const UsersTurn&) = delete;

  private:
    int suspended_ = 0;
};

// The toolkit's generic message box, laid out on request: it otherwise lays itself out only
// when it shows.
class MeasuredMessageBox : public wxGenericMessageDialog {
  public:
    MeasuredMessageBox(const wxString& text, const wxString& caption, long style)
        : wxGenericMessageDialog(nullptr, text, caption, style) {}
    void LayOut() { DoCreateMsgdialog(); }
};

// Collects the lines wxTextWrapper breaks a text into.
class LineBreaker : public wxTextWrapper {
  public:
    wxString Broken(wxWindow* measure, const wxString& text, int width) {
        Wrap(measure, text, width);
        return broken_;
    }

  protected:
    void OnOutputLine(const wxString& line) override { broken_ += line; }
    void OnNewLine() override { broken_ += '\n'; }

  private:
    wxString broken_;
};

// The first static text in `window`: the box's lines are drawn in its font.
wxWindow* FirstStaticText(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        if (wxDynamicCast(child, wxStaticText) != nullptr) {
            return child;
        }
        if (wxWindow* inner = FirstStaticText(child)) {
            return inner;
        }
    }
    return nullptr;
}

// The box's text with its long lines broken at blanks, so that the box is no wider than
// `maxWidth` (the main window); the box itself never breaks a line. Unchanged when the box fits
// as it is, or there is no width to keep to.
wxString FittedText(const wxString& text, const wxString& caption, long style, int maxWidth) {
    if (maxWidth <= 0) {
        return text;
    }
    MeasuredMessageBox probe(text, caption, style);
    probe.LayOut();
    const int width = probe.GetSize().x;
    if (width <= maxWidth) {
        return text;
    }
    wxWindow* measure = FirstStaticText(&probe);
    if (measure == nullptr) {
        measure = &probe;
    }
    int widest = 0;
    for (const wxString& line : wxSplit(text, '\n', '\0')) {
        widest = std::max(widest, measure->GetTextExtent(line).x);
    }
    // What the box needs beside its text (icon, margins, frame) stays as it is.
    const int room = maxWidth - (width - widest);
    return room > 0 ? LineBreaker().Broken(measure, text, room) : text;
}

// The message box is the toolkit's own generic one: a dialog of ours, so its buttons are
// ordinary widgets and it needs no owner. It is no wider than `mainWindow` when that is shown.
int ShowMessageBox(const std::string& text, const std::string& caption, long buttons,
                   const wxWindow* mainWindow) {
    const UsersTurn userTurn;
    // The windows behind the box are painted before it takes over the events.
    PaintShownWindowsNow();
    const long style = buttons | wxCENTRE | wxDIALOG_NO_PARENT;
    const int maxWidth =
        mainWindow != nullptr && mainWindow->IsShownOnScreen() ? mainWindow->GetSize().x : 0;
    wxGenericMessageDialog box(nullptr, FittedText(ToWx(text), ToWx(caption), style, maxWidth),
                               ToWx(caption), style);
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
    const UsersTurn userTurn;
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return FromWx(dialog.GetPath());
}

// Makes the dialog's list tall enough for every row, and wide enough for the longest, as far as
// two thirds of the screen allow; beyond that the list scrolls.
void FitListRows(wxDialog& dialog, const wxArrayString& rows) {
    wxListBox* list = nullptr;
    for (wxWindow* child : dialog.GetChildren()) {
        if (list == nullptr) {
            list = wxDynamicCast(child, wxListBox);
        }
    }
    if (list == nullptr || rows.empty()) {
        return;
    }
    const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(&dialog) == wxNOT_FOUND
                                        ? 0u
                                        : static_cast<unsigned>(wxDisplay::GetFromWindow(&dialog)))
                              .GetClientArea();
    int widest = 0;
    for (const wxString& row : rows) {
        widest = std::max(widest, list->GetTextExtent(row).x);
    }
    // A row's height on every port: the text and the padding the toolkits give it.
    const int rowHeight = list->GetCharHeight() + list->FromDIP(8);
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    const int margin = list->FromDIP(16);
    const wxSize wanted(
        std::min(widest + scrollBar + margin, screen.width * 2 / 3),
        std::min(static_cast<int>(rows.size()) * rowHeight + margin, screen.height * 2 / 3));
    const wxSize best = list->GetBestSize();
    list->SetMinSize(wxSize(std::max(wanted.x, best.x), std::max(wanted.y, best.y)));
    dialog.GetSizer()->SetSizeHints(&dialog);
    dialog.CentreOnParent();
}

}  // namespace

bool WxPrompts::AskYesNo(const std::string& text, const std::string& caption,
                         QuestionDefault defaultAnswer) {
    const long noDefault = defaultAnswer == QuestionDefault::No ? wxNO_DEFAULT : 0;
    const bool yes = ShowMessageBox(text, caption, wxYES_NO | noDefault, fileOwner_) == wxID_YES;
    DialogClosed();
    return yes;
}

void WxPrompts::Notify(const std::string& text, const std::string& caption) {
    ShowMessageBox(text, caption, wxOK, fileOwner_);
    DialogClosed();
}

std::optional<std::string> WxPrompts::ChooseOpenFile(const FileDialogSpec& spec) {
    // No existence check here: a name typed without an extension may stand for a file with one,
    // which the caller works out before it looks for the file (and names a missing one).
    std::optional<std::string> chosen = ChooseFile(fileOwner_, spec, wxFD_OPEN);
    DialogClosed();
    return chosen;
}

std::optional<std::string> WxPrompts::ChooseSaveFile(const FileDialogSpec& spec) {
    // No overwrite question here: the program asks its own.
    std::optional<std::string> chosen = ChooseFile(fileOwner_, spec, wxFD_SAVE);
    DialogClosed();
    return chosen;
}

std::optional<size_t> WxPrompts::ChooseFromList(const std::string& text, const std::string& caption,
                                                const std::vector<std::string>& items) {
    wxArrayString choices;
    for (const std::string& item : items) {
        choices.Add(ToWx(item));
    }
    // A list that cannot show every row has a scroll bar that stays, rather than the indicator
    // GTK overlays only while the pointer moves over it (the variable is read as the list is
    // made; other toolkits do not look at it).
    wxSetEnv("GTK_OVERLAY_SCROLLING", "0");
    wxSingleChoiceDialog dialog(fileOwner_, ToWx(text), ToWx(caption), choices);
    FitListRows(dialog, choices);
    std::optional<size_t> chosen;
    {
        const UsersTurn userTurn;
        if (!items.empty() && dialog.ShowModal() == wxID_OK && dialog.GetSelection() >= 0) {
            chosen = static_cast<size_t>(dialog.GetSelection());
        }
    }
    DialogClosed();
    return chosen;
}

void WxPrompts::DialogClosed() const {
    if (afterDialog_) {
        afterDialog_();
    }
}

std::string FileDialogWildcard(const FileDialogSpec& spec) {
    return spec.filterName + " (" + spec.filterPattern + ")|" + spec.filterPattern;
}

}  // namespace zelvo
