/*
 * Shows the main window: a frame of fixed size around a FormPanel, with a menu bar built from the
 * Form's flat menu list. The panel handles the controls, while this class follows the Form's
 * caption, visibility and menu state. Menu commands and close requests run through the gate, like
 * the panel's commands. Detach, reached from Destroy or the destructor, ends all registrations
 * before the window goes.
 */
#include "gui/form_view.h"

#include <vector>

#include <wx/display.h>
#include <wx/menu.h>

#include "form/menu_access_keys.h"
#include "gui/dialog_font.h"
#include "gui/form_templates.h"
#include "gui/input_gate.h"
#include "gui/wx_text.h"

namespace zelvo {

namespace {

// There is no resize border and no maximize box, as FitToPanel alone decides the size.
constexpr long kMainWindowStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX;

wxFont FontOf(const Form& form) {
    const DialogTemplate* dialog = TemplateOf(form);
    return dialog != nullptr ? DialogFont(dialog->fontName, dialog->fontPoints)
                             : DialogFont("", 10);
}

// The menus' texts as the toolkit shows them. A leading backspace, which right-aligns a menu on
// the bar elsewhere, has no meaning here.
wxString MenuText(const std::string& text) {
    // Replace removes every backspace, not just a leading one.
    wxString shown = ToWx(text);
    shown.Replace("\b", "");
    return shown;
}

// An item gets a check mark of its own when it or another item of its menu starts checked:
// those are the menus whose marks the program moves.
std::vector<bool> CheckableItems(const std::vector<MenuItem>& items) {
    // With three plain items in a row and the second one checked, all three become checkable. A
    // pop-up ends the run, so items of the same menu before and after a submenu are judged
    // separately.
    std::vector<bool> checkable(items.size(), false);
    size_t first = 0;
    while (first < items.size()) {
        // A run of items of one menu: same depth, no pop-up between.
        size_t last = first;
        bool anyChecked = false;
        while (last < items.size() && items[last].depth == items[first].depth &&
               !items[last].popup) {
            anyChecked = anyChecked || items[last].checked;
            ++last;
        }
        for (size_t i = first; i < last; ++i) {
            checkable[i] = anyChecked;
        }
        // A pop-up forms an empty run; stepping over it keeps the loop from standing still.
        first = last > first ? last : first + 1;
    }
    return checkable;
}

}  // namespace

// The menu bar comes before the first FitToPanel, because the outer size includes it. Centring
// waits until the size is settled, and showing comes last.
FormView::FormView(Form& form, InputGate& gate, const Resources& resources, Callbacks callbacks,
                   StaticColourTable colours)
    : wxFrame(nullptr, wxID_ANY, ToWx(form.Caption()), wxDefaultPosition, wxDefaultSize,
              kMainWindowStyle),
      form_(form),
      gate_(gate),
      pictures_(resources),
      callbacks_(std::move(callbacks)) {
    BuildMenu();
    panel_ = new FormPanel(this, form_, gate_, pictures_, FontOf(form_), callbacks_.command,
                           std::move(colours));
    FitToPanel(panel_->FormPixelSize());
    ScrollWhenTooLarge();
    panel_->OnGrown([this](const wxSize& size) { FitToPanel(size); });
    const wxIconBundle icons = pictures_.Icons(kIconId);
    if (!icons.IsEmpty()) {
        SetIcons(icons);
    }
    Centre(wxBOTH);

    Bind(wxEVT_MENU, &FormView::OnMenu, this);
    Bind(wxEVT_CLOSE_WINDOW, &FormView::OnClose, this);
    subscription_ = form_.Subscribe([this](const FormEvent& event) { OnFormEvent(event); });
    gate_.ForwardKeyReleases(this, [this](int key) {
        if (callbacks_.keyReleased) {
            callbacks_.keyReleased(key);
        }
    });
    Show(form_.IsShown());
}

FormView::~FormView() {
    // The base class deletes the panel after this class's members, pictures_ among them, are gone,
    // so the panel has to stop following the Form here.
    Detach();
}

bool FormView::Destroy() {
    // The toolkit deletes a frame later, when it is idle; until then no Form change may reach it.
    Detach();
    return wxFrame::Destroy();
}

void FormView::Detach() {
    if (!attached_) {
        return;
    }
    attached_ = false;
    panel_->Detach();
    if (subscription_ != 0) {
        form_.Unsubscribe(subscription_);
        subscription_ = 0;
    }
    gate_.ForwardKeyReleases(nullptr, nullptr);
}

// The old hints pin the window to its old size, so they are lifted before resizing and set again
// at the end. With a scroller each side is cut separately: 1400 by 900 on a screen of 1280 by 1024
// becomes 1280 by 900.
void FormView::FitToPanel(const wxSize& panelSize) {
    // The window has a fixed size: the panel's and the menu bar's, or on a screen too small for
    // that (a large scale on a small screen) the screen's, with the panel scrolled in it.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    if (scroller_ != nullptr) {
        scroller_->SetVirtualSize(panelSize);
    }
    SetClientSize(panelSize);
    wxSize outer = GetSize();
    if (scroller_ != nullptr) {
        outer.DecTo(ScreenArea().GetSize());
        SetSize(outer);
    }
    SetSizeHints(outer, outer);
}

wxRect FormView::ScreenArea() const {
    // A window on no known display is measured against the first one.
    const int index = wxDisplay::GetFromWindow(this);
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

void FormView::ScrollWhenTooLarge() {
    const wxRect area = ScreenArea();
    const wxSize outer = GetSize();
    if (area.IsEmpty() || (outer.x <= area.width && outer.y <= area.height)) {
        return;
    }
    scroller_ = new wxScrolledWindow(this, wxID_ANY);
    scroller_->SetScrollRate(10, 10);
    panel_->Reparent(scroller_);
    panel_->Move(0, 0);
    // Fits again now that scroller_ is set, which gives it its virtual size and cuts the window to
    // the screen.
    FitToPanel(panel_->FormPixelSize());
}

void FormView::BuildMenu() {
    const std::vector<MenuItem>& items = form_.Menu();
    if (items.empty()) {
        return;
    }
    const std::vector<bool> checkable = CheckableItems(items);
    const std::vector<std::string> texts = MenuTextsWithAccessKeys(items);
    auto* bar = new wxMenuBar();
    std::vector<wxMenu*> open;  // the menu of each depth being filled
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        // `open` is cut back to the item's depth, so its last element is the menu the item belongs
        // to. After File (depth 0) and its submenu Recent (depth 1), an item of depth 1 shortens
        // the list to File alone and lands there. A skipped depth leaves a null, and such an item
        // is left out.
        open.resize(item.depth);
        if (item.popup) {
            auto* menu = new wxMenu();
            if (item.depth == 0) {
                bar->Append(menu, MenuText(texts[i]));
            } else if (!open.empty() && open.back() != nullptr) {
                open.back()->AppendSubMenu(menu, MenuText(texts[i]));
            }
            open.push_back(menu);
            continue;
        }
        if (open.empty() || open.back() == nullptr) {
            continue;
        }
        // Each item gets a fresh toolkit id that cannot clash with the toolkit's own; menuIds_
        // leads back to the Form's id.
        const int toolkitId = wxWindow::NewControlId();
        menuIds_[toolkitId] = item.id;
        open.back()->Append(toolkitId, MenuText(texts[i]), wxString(),
                            checkable[i] ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    // Must precede ApplyMenuState, which fetches the bar from the frame.
    SetMenuBar(bar);
    ApplyMenuState();
}

wxMenuItem* FormView::MenuItemOf(uint16_t id) const {
    for (const auto& [toolkitId, formId] : menuIds_) {
        if (formId == id && GetMenuBar() != nullptr) {
            return GetMenuBar()->FindItem(toolkitId);
        }
    }
    return nullptr;
}

void FormView::ApplyMenuState() {
    wxMenuBar* bar = GetMenuBar();
    if (bar == nullptr) {
        return;
    }
    for (const auto& [toolkitId, formId] : menuIds_) {
        wxMenuItem* item = bar->FindItem(toolkitId);
        const MenuItem* model = form_.FindMenuItem(formId);
        if (item == nullptr || model == nullptr) {
            continue;
        }
        // Whether an item is checkable was settled when the menu was built; a mark set later on a
        // plain item is not shown.
        if (item->IsCheckable() && item->IsChecked() != model->checked) {
            item->Check(model->checked);
        }
        if (item->IsEnabled() != model->enabled) {
            item->Enable(model->enabled);
        }
    }
}

void FormView::OnFormEvent(const FormEvent& event) {
    switch (event.what) {
        case FormChange::Caption:
            SetTitle(ToWx(form_.Caption()));
            break;
        case FormChange::Placement:
            Show(form_.IsShown());
            break;
        case FormChange::MenuChecked:
        case FormChange::MenuEnabled:
            // Brings all items up to date, whichever one the event names.
            ApplyMenuState();
            break;
        default:
            break;
    }
}

void FormView::OnMenu(wxCommandEvent& event) {
    const auto it = menuIds_.find(event.GetId());
    if (it == menuIds_.end()) {
        // Ids that BuildMenu did not hand out are left to other handlers.
        event.Skip();
        return;
    }
    if (callbacks_.command) {
        const uint16_t id = it->second;
        gate_.Run([&] { callbacks_.command(id, kClickedNotification); });
    }
    // The toolkit flips a check item by itself; the mark is the program's to set.
    ApplyMenuState();
}

void FormView::RequestClose() {
    // Waits until the current event is finished: closing from inside a running command would find
    // the gate busy and be vetoed in OnClose.
    CallAfter([this] { Close(); });
}

void FormView::OnClose(wxCloseEvent& event) {
    if (gate_.Busy() && event.CanVeto()) {
        // A close request while a command runs (InputGate::Busy) is input like any other.
        event.Veto();
        return;
    }
    // With a callback the window stays open and the program decides what follows. The veto is
    // given first, where the event allows one; without a callback the window simply goes.
    if (callbacks_.closeRequested) {
        if (event.CanVeto()) {
            event.Veto();
        }
        gate_.Run([&] { callbacks_.closeRequested(); });
        return;
    }
    Destroy();
}

}  // namespace zelvo
