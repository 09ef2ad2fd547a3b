/*
 * Turns a Form's controls into toolkit widgets on one panel and keeps the two in step. The
 * constructor creates and places the widgets, then subscribes to the Form and the gate's resync.
 * From then on Form changes come in through OnFormEvent and reach a widget through Apply, while
 * user actions go the other way: a handler from BindActions writes any new state into the Form and
 * Issue sends the command through the gate. Changed labels and lists also queue a new layout
 * through PlaceLater. Detach must run while the Form and the gate still exist.
 */
#include "gui/form_panel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "form/widened_columns.h"
#include "gui/dialog_font.h"
#include "gui/input_gate.h"
#include "gui/picture_store.h"
#include "gui/static_widgets.h"
#include "gui/wx_text.h"

namespace zelvo {

namespace {

// True when at least one bit of `style` is set; a mask of several bits does not need all of them.
bool Has(const Control& control, uint32_t style) {
    return (control.style & style) != 0;
}

// A sunken Static becomes a StatusTextWidget, which the Apply methods treat apart from ordinary
// labels.
bool IsStatusText(const Control& control) {
    return control.kind == ControlKind::Static && Has(control, kStyleSunken);
}

wxColour ToColour(const Rgb& rgb) {
    return wxColour(rgb.red, rgb.green, rgb.blue);
}

// Widgets that show one line of text, or a list of them, which the toolkit sizes for us.
bool ToolkitSizesText(wxWindow* widget) {
    return wxDynamicCast(widget, wxButton) != nullptr ||
           wxDynamicCast(widget, wxChoice) != nullptr ||
           wxDynamicCast(widget, wxCheckBox) != nullptr ||
           wxDynamicCast(widget, wxStaticText) != nullptr ||
           wxDynamicCast(widget, wxStaticBox) != nullptr;
}

// The width a widget needs to show its whole text with the toolkit's padding; 0 for widgets
// whose text wraps or scrolls, or that have none.
int NeededWidth(wxWindow* widget) {
    if (auto* status = dynamic_cast<StatusTextWidget*>(widget)) {
        // The text and the sunken edge on both sides.
        return widget->GetTextExtent(status->Text()).x + 4;
    }
    if (ToolkitSizesText(widget)) {
        // The toolkit caches the best size; without this the width of an earlier text or list
        // could come back.
        widget->InvalidateBestSize();
        return widget->GetBestSize().x;
    }
    return 0;
}

}  // namespace

// The Form, the gate and the picture store are kept by reference, so they must live until Detach
// has run. Create runs while placed_ is still false, which keeps the many first changes from
// queueing layouts; the one call to Place then measures everything together.
FormPanel::FormPanel(wxWindow* parent, Form& form, InputGate& gate, const PictureStore& pictures,
                     const wxFont& font, CommandHandler command, StaticColourTable colours)
    : wxPanel(parent, wxID_ANY),
      form_(form),
      gate_(gate),
      pictures_(pictures),
      command_(std::move(command)),
      colours_(std::move(colours)) {
    // The layout font measures the dialog units; the widgets write with the control font.
    SetFont(font);
    controlFont_ = ControlFont(font);
    for (const Control& control : form_.Controls()) {
        // Only the top left corner counts: on a Form 200 units wide a control at x = 199 is
        // created even if it sticks out, one at x = 200 is not.
        const bool inside = control.rect.x < form_.Width() && control.rect.y < form_.Height();
        if (inside) {
            Create(control);
        }
    }
    Place();
    Bind(wxEVT_DPI_CHANGED, &FormPanel::OnDpiChanged, this);
    subscription_ = form_.Subscribe([this](const FormEvent& event) { OnFormEvent(event); });
    resyncToken_ = gate_.AddResync([this] { Resync(); });
}

FormPanel::~FormPanel() {
    Detach();
}

// Can be called repeatedly: a token of 0 means not registered, so the destructor's call does
// nothing after an earlier one. The zeroed subscription_ also tells a layout still queued by
// PlaceLater to do nothing.
void FormPanel::Detach() {
    if (resyncToken_ != 0) {
        gate_.RemoveResync(resyncToken_);
        resyncToken_ = 0;
    }
    if (subscription_ != 0) {
        form_.Unsubscribe(subscription_);
        subscription_ = 0;
    }
}

wxWindow* FormPanel::Widget(uint16_t id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.widget;
}

void FormPanel::Create(const Control& control) {
    const wxPoint position = ConvertDialogToPixels(wxPoint(control.rect.x, control.rect.y));
    const wxSize size = ConvertDialogToPixels(wxSize(control.rect.width, control.rect.height));
    wxWindow* widget = MakeWidget(control, position, size);
    // Without a widget there is no entry and no placement either, so later changes of this control
    // are ignored.
    if (widget == nullptr) {
        return;
    }
    widget->SetFont(controlFont_);
    // Sizes are ours to set; the toolkit's best size is then what the text needs, not the size
    // given at creation.
    widget->SetMinSize(wxDefaultSize);
    widgets_.emplace_back(control.id, widget);
    placements_.push_back(Placement{widget, control.rect});
    // Plain labels share kNoControlId, so they get no entry; they are still placed and listed in
    // widgets_.
    if (control.id != kNoControlId) {
        entries_[control.id] = Entry{control.id, widget, {}};
    }
    // The entry must exist by now, because Apply finds the widget through entries_.
    ApplyAll(control);
    BindActions(control, widget);
}

wxWindow* FormPanel::MakeWidget(const Control& control, const wxPoint& position,
                                const wxSize& size) {
    // Each widget is made a child of the panel, so the toolkit deletes it with the panel and the
    // stored pointers own nothing. Edit boxes, lists, status texts and pictures start empty and
    // are filled by the ApplyAll that follows in Create.
    switch (control.kind) {
        case ControlKind::GroupBox:
            return new wxStaticBox(this, wxID_ANY, ToWx(control.text), position, size);
        case ControlKind::Static:
            if (IsStatusText(control)) {
                return new StatusTextWidget(this, position, size, Has(control, kStyleCentred));
            }
            // Without wxST_NO_AUTORESIZE a new label would resize the widget and undo the size
            // Place gave it.
            return new wxStaticText(
                this, wxID_ANY, ToWx(control.text), position, size,
                wxST_NO_AUTORESIZE | (Has(control, kStyleCentred) ? wxALIGN_CENTRE_HORIZONTAL : 0));
        case ControlKind::Button: {
            auto* button = new wxButton(this, wxID_ANY, ToWx(control.text), position, size);
            if (Has(control, kStyleDefaultButton)) {
                button->SetDefault();
            }
            return button;
        }
        case ControlKind::CheckBox:
            return new wxCheckBox(this, wxID_ANY, ToWx(control.text), position, size);
        case ControlKind::Edit: {
            long style = 0;
            style |= Has(control, kStyleMultiLine) ? wxTE_MULTILINE : 0;
            style |= Has(control, kStyleReadOnly) ? wxTE_READONLY : 0;
            style |= Has(control, kStyleVScroll) ? wxVSCROLL : 0;
            return new wxTextCtrl(this, wxID_ANY, wxString(), position, size, style);
        }
        case ControlKind::Slider:
            // The range 0 to 100 is only a start; ApplyRange sets the control's own.
            return new wxSlider(
                this, wxID_ANY, 0, 0, 100, position, size,
                wxSL_HORIZONTAL | (Has(control, kStyleAutoTicks) ? wxSL_AUTOTICKS : 0));
        case ControlKind::Choice:
            // The template's height is the dropped list's; the closed box takes its own.
            return new wxChoice(this, wxID_ANY, position, wxSize(size.x, -1));
        case ControlKind::ListBox:
            return new wxListBox(this, wxID_ANY, position, size, 0, nullptr,
                                 wxLB_SINGLE | (Has(control, kStyleVScroll) ? wxLB_ALWAYS_SB : 0));
        case ControlKind::Picture:
            return new PictureWidget(this, position, size);
        case ControlKind::ProgressBar:
            return new wxGauge(this, wxID_ANY, 100, position, size, wxGA_HORIZONTAL | wxGA_SMOOTH);
        case ControlKind::TabControl:
            // No window shows its tab strip: the main window keeps it outside its area.
            return nullptr;
    }
    return nullptr;
}

// Works in two passes, since a column's final position depends on the needs of all the controls:
// first every widget is measured, then each is moved to where WidenedColumns puts it. Only widths
// and horizontal positions are widened; heights and vertical positions come straight from the
// dialog units.
void FormPanel::Place() {
    placed_ = true;
    std::vector<WidthNeed> needs;
    for (Placement& placement : placements_) {
        // Keeping the maximum is what stops the panel from shrinking: a list that needed 80 pixels
        // and now needs 60 still counts as 80. Only PlaceAfresh resets it.
        placement.neededPixels = std::max(placement.neededPixels, NeededWidth(placement.widget));
        needs.push_back({placement.rect.x, placement.rect.width, placement.neededPixels});
    }
    const WidenedColumns columns(
        [this](int units) { return ConvertDialogToPixels(wxPoint(units, 0)).x; }, std::move(needs));
    for (const Placement& placement : placements_) {
        const DialogRect& rect = placement.rect;
        const wxPoint position = ConvertDialogToPixels(wxPoint(rect.x, rect.y));
        wxSize size = ConvertDialogToPixels(wxSize(rect.width, rect.height));
        size.x = columns.Width(rect.x, rect.width);
        if (wxDynamicCast(placement.widget, wxChoice) != nullptr) {
            // The template's height is the dropped list's; the closed box keeps its own.
            size.y = placement.widget->GetSize().y;
        }
        placement.widget->SetSize(wxRect(wxPoint(columns.Left(rect.x), position.y), size));
    }
    wxSize pixels = ConvertDialogToPixels(wxSize(form_.Width(), form_.Height()));
    pixels.x += columns.ExtraUpTo(form_.Width());
    // The first placement is not reported, as pixelSize_ is still zero. After that any difference
    // counts, so a move to a display of smaller scale reports its smaller size too.
    const bool grown = pixelSize_.x > 0 && pixels != pixelSize_;
    pixelSize_ = pixels;
    SetClientSize(pixelSize_);
    if (grown && grown_) {
        grown_(pixelSize_);
    }
}

void FormPanel::OnDpiChanged(wxDPIChangedEvent& event) {
    // The toolkit has scaled every font to the new display (moved to a screen of another
    // scaling), and the dialog units follow them. What the texts needed at the old scale no
    // longer holds: they are measured afresh.
    controlFont_ = ControlFont(GetFont());
    for (Placement& placement : placements_) {
        placement.widget->SetFont(controlFont_);
    }
    PlaceAfresh();
    // Lets the toolkit's own handling of the event go on.
    event.Skip();
}

// Place alone would keep the old maxima, which are pixels of the previous scale, so they are
// cleared first.
void FormPanel::PlaceAfresh() {
    for (Placement& placement : placements_) {
        placement.neededPixels = 0;
    }
    Place();
}

// Queues at most one layout: ten entries appended in one go lead to one Place, not ten. Before the
// first Place nothing is queued, because that call measures everything anyway.
void FormPanel::PlaceLater() {
    if (!placed_ || placeLater_) {
        return;
    }
    // A list is filled an entry at a time: measure once it is complete.
    placeLater_ = true;
    CallAfter([this] {
        // Cleared before placing, so that a later change can queue a layout again.
        placeLater_ = false;
        // After Detach the Form may be gone, and Place reads its width and height.
        if (subscription_ != 0) {
            Place();
        }
    });
}

// The handlers capture the id by value and not the Control, so they do not depend on that
// reference staying valid. Kinds without a case, such as edit boxes, bind nothing: what is typed
// there is not written to the Form.
void FormPanel::BindActions(const Control& control, wxWindow* widget) {
    const uint16_t id = control.id;
    switch (control.kind) {
        case ControlKind::Button:
            widget->Bind(wxEVT_BUTTON,
                         [this, id](wxCommandEvent&) { Issue(id, kClickedNotification); });
            break;
        case ControlKind::CheckBox:
            widget->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent& event) {
                // The Form is updated before the command is issued, so a handler that reads the
                // Form sees the new check mark. The two list kinds below keep the same order for
                // their selection.
                form_.SetCheck(id, event.IsChecked());
                Issue(id, kClickedNotification);
            });
            break;
        case ControlKind::Choice:
            widget->Bind(wxEVT_CHOICE, [this, id](wxCommandEvent& event) {
                form_.SetSelection(id, event.GetSelection());
                Issue(id, kSelChangeNotification);
            });
            break;
        case ControlKind::ListBox:
            widget->Bind(wxEVT_LISTBOX, [this, id](wxCommandEvent& event) {
                form_.SetSelection(id, event.GetSelection());
                Issue(id, kSelChangeNotification);
            });
            break;
        case ControlKind::Slider:
            // Slider moves are no commands of these windows; the Form only keeps the position.
            widget->Bind(wxEVT_SLIDER,
                         [this, id](wxCommandEvent& event) { form_.SetPos(id, event.GetInt()); });
            break;
        case ControlKind::Static:
            if (Has(control, kStyleNotify) && id != kNoControlId) {
                widget->Bind(wxEVT_LEFT_UP, [this, id](wxMouseEvent& event) {
                    // The event is passed on, so the toolkit's own mouse handling still takes
                    // place.
                    event.Skip();
                    Issue(id, kClickedNotification);
                });
            }
            break;
        default:
            break;
    }
}

// Without a handler the command is dropped and the gate is not entered; the user's change is in
// the Form all the same.
void FormPanel::Issue(uint16_t id, int notification) {
    if (command_) {
        gate_.Run([&] { command_(id, notification); });
    }
}

// Changes of controls without a widget, such as those outside the Form's area or a tab strip, end
// here.
void FormPanel::OnFormEvent(const FormEvent& event) {
    const Control* control = form_.Find(event.id);
    if (control != nullptr && entries_.count(event.id) != 0) {
        Apply(*control, event.what);
    }
}

void FormPanel::Resync() {
    // Labels without an id are in this list too, but Apply finds no entry for them and leaves them
    // as created.
    for (const auto& [id, widget] : widgets_) {
        if (const Control* control = form_.Find(id)) {
            ApplyAll(*control);
        }
    }
}

// The order matters for lists: items come before the selection, since an index can only be
// selected once its entry exists. Range and Position both lead to ApplyRange, so running both is
// merely repeated work.
void FormPanel::ApplyAll(const Control& control) {
    for (FormChange what :
         {FormChange::Text, FormChange::Items, FormChange::Range, FormChange::Position,
          FormChange::Selection, FormChange::Checked, FormChange::Picture, FormChange::ToolTip,
          FormChange::Error, FormChange::Enabled, FormChange::Visible}) {
        Apply(control, what);
    }
}

void FormPanel::Apply(const Control& control, FormChange what) {
    const auto it = entries_.find(control.id);
    if (it == entries_.end()) {
        // A label without an id never changes after its creation.
        return;
    }
    Entry& entry = it->second;
    wxWindow* widget = entry.widget;
    switch (what) {
        case FormChange::Text:
            ApplyText(control, widget);
            // Status texts change with every poll; they are measured when the panel is placed
            // for another reason, and their templates leave them room.
            if (ToolkitSizesText(widget)) {
                PlaceLater();
            }
            break;
        case FormChange::Enabled:
            widget->Enable(control.enabled);
            break;
        case FormChange::Visible:
            widget->Show(control.visible);
            break;
        case FormChange::Checked:
            if (auto* box = wxDynamicCast(widget, wxCheckBox)) {
                box->SetValue(control.checked);
            }
            break;
        case FormChange::Error:
            ApplyColours(control, widget);
            break;
        case FormChange::Items:
            ApplyItems(control, entry);
            // Rebuilding a list loses its selection, so it is set again after each change of the
            // items.
            ApplySelection(control, widget);
            if (ToolkitSizesText(widget)) {
                PlaceLater();
            }
            break;
        case FormChange::Selection:
            ApplySelection(control, widget);
            break;
        case FormChange::Range:
        case FormChange::Position:
        case FormChange::Step:
            ApplyRange(control, widget);
            break;
        case FormChange::Ticks:
            // Tick marks are drawn by the toolkit itself (where it draws any).
            break;
        case FormChange::Picture:
            if (auto* picture = dynamic_cast<PictureWidget*>(widget)) {
                picture->SetPicture(pictures_.Picture(control.pictureId));
            }
            break;
        case FormChange::ToolTip:
            if (control.toolTip.empty()) {
                widget->UnsetToolTip();
            } else {
                widget->SetToolTip(ToWx(control.toolTip));
            }
            break;
        default:
            break;
    }
}

void FormPanel::ApplyText(const Control& control, wxWindow* widget) {
    if (auto* status = dynamic_cast<StatusTextWidget*>(widget)) {
        status->SetText(ToWx(control.text));
    } else if (auto* edit = wxDynamicCast(widget, wxTextCtrl)) {
        const wxString text = ToWxLines(control.text);
        // An equal text is left alone, so a resync does not disturb the insertion point.
        // ChangeValue, unlike SetValue, sends no text event.
        if (edit->GetValue() != text) {
            edit->ChangeValue(text);
        }
    } else if (wxDynamicCast(widget, wxChoice) == nullptr &&
               wxDynamicCast(widget, wxListBox) == nullptr &&
               wxDynamicCast(widget, wxGauge) == nullptr &&
               wxDynamicCast(widget, wxSlider) == nullptr &&
               dynamic_cast<PictureWidget*>(widget) == nullptr) {
        // What remains are buttons, check boxes, labels and group boxes, whose text is their
        // label. The kinds excluded above have no label to show.
        widget->SetLabel(ToWx(control.text));
    }
}

// Compares the Form's items with entry.items, the copy of what the widget shows. With A, B shown,
// a Form holding A, B, C only appends C; one holding A, X or just A clears the list and fills it
// again. The copy must change together with the widget, or the next comparison goes wrong.
void FormPanel::ApplyItems(const Control& control, Entry& entry) {
    auto* items = dynamic_cast<wxItemContainer*>(entry.widget);
    if (items == nullptr) {
        return;
    }
    // Lists are filled one item at a time; append what is new instead of rebuilding each time.
    bool prefixKept = entry.items.size() <= control.items.size();
    for (size_t i = 0; prefixKept && i < entry.items.size(); ++i) {
        prefixKept = entry.items[i] == control.items[i].text;
    }
    if (!prefixKept) {
        items->Clear();
        entry.items.clear();
    }
    // Starts after the entries already shown: at 2 when A, B were kept, at 0 after a rebuild.
    for (size_t i = entry.items.size(); i < control.items.size(); ++i) {
        items->Append(ToWx(control.items[i].text));
        entry.items.push_back(control.items[i].text);
    }
}

void FormPanel::ApplySelection(const Control& control, wxWindow* widget) {
    if (auto* items = dynamic_cast<wxItemContainer*>(widget)) {
        // Any negative selection in the Form means none, and wxNOT_FOUND clears the widget's
        // selection.
        const int selection = control.selection >= 0 ? control.selection : wxNOT_FOUND;
        if (items->GetSelection() != selection) {
            items->SetSelection(selection);
        }
    }
}

void FormPanel::ApplyRange(const Control& control, wxWindow* widget) {
    if (auto* slider = wxDynamicCast(widget, wxSlider)) {
        // The range goes first, because a slider holds its value within the range it has at that
        // moment.
        slider->SetRange(control.rangeMin, control.rangeMax);
        slider->SetValue(control.position);
    } else if (auto* gauge = wxDynamicCast(widget, wxGauge)) {
        // A gauge always starts at 0, so the position is shifted by the minimum: a range of 20 to
        // 120 at position 45 becomes 25 of 100. An empty or reversed range becomes 1, so that the
        // gauge never gets a range of zero or less.
        const int span = control.rangeMax - control.rangeMin;
        gauge->SetRange(span > 0 ? span : 1);
        gauge->SetValue(control.position - control.rangeMin);
    }
}

// Asks the colour table by id and error state; without a table the widgets keep the toolkit's
// colours.
void FormPanel::ApplyColours(const Control& control, wxWindow* widget) {
    if (!colours_) {
        return;
    }
    const std::optional<StaticColours> colours = colours_(control.id, control.error);
    if (auto* status = dynamic_cast<StatusTextWidget*>(widget)) {
        // The status text is also given an empty answer, while other widgets then keep the colours
        // they have.
        status->SetColours(colours);
        return;
    }
    if (!colours) {
        return;
    }
    // Text and background are independent: a colour the table leaves out stays as it is.
    if (colours->text) {
        widget->SetForegroundColour(ToColour(*colours->text));
    }
    if (colours->background) {
        widget->SetBackgroundColour(ToColour(*colours->background));
    }
    widget->Refresh();
}

}  // namespace zelvo
