#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/event.h>
#include <wx/panel.h>

#include "form/form.h"
#include "gui/static_colours.h"

namespace zelvo {

class InputGate;
class PictureStore;

// Notification codes of WM_COMMAND that the controls send.
constexpr int kClickedNotification = 0;    // BN_CLICKED, STN_CLICKED, menu items
constexpr int kSelChangeNotification = 1;  // CBN_SELCHANGE, LBN_SELCHANGE

// A window command: control or menu id and notification code.
using CommandHandler = std::function<void(uint16_t id, int notification)>;

// The visible controls of a Form as widgets on a panel of the Form's size in dialog units. Every
// widget shows its control's state and follows each change of the Form; a user action writes
// the user's change into the Form (selection, check, slider position) and then issues the
// control's command through the gate. Controls that lie outside the Form's area are not created:
// the user could never see or reach them.
//
// The toolkit pads its widgets more than the templates allow for, so a control whose whole text
// (its label, or the longest entry of its list) does not fit its dialog-unit width is widened to
// the width the toolkit asks for, and what lies right of it moves along (WidenedColumns). The
// panel only ever grows: a list refilled with longer entries widens it again, shorter ones leave
// it as it is. Moved to a display of another scaling, it is laid out anew at that scale.
class FormPanel : public wxPanel {
  public:
    FormPanel(wxWindow* parent, Form& form, InputGate& gate, const PictureStore& pictures,
              const wxFont& font, CommandHandler command, StaticColourTable colours);
    ~FormPanel() override;

    // The Form's size in pixels, grown by what the controls' texts need.
    wxSize FormPixelSize() const { return pixelSize_; }
    // Called with the new size when a change of a text makes the panel grow.
    void OnGrown(std::function<void(const wxSize&)> grown) { grown_ = std::move(grown); }
    // The widget of a control, or nullptr when none was created for it.
    wxWindow* Widget(uint16_t id) const;
    // Every created widget with its control id (kNoControlId for plain labels), in template order.
    const std::vector<std::pair<uint16_t, wxWindow*>>& Widgets() const { return widgets_; }
    Form& GetForm() { return form_; }

    // Puts every widget back to its control's state.
    void Resync();
    // Stops following the Form; the window may outlive it until the toolkit deletes it.
    void Detach();

  private:
    struct Entry {
        uint16_t id;
        wxWindow* widget;
        std::vector<std::string> items;  // the item texts the widget shows
    };
    // Where a widget goes, and the widest its text has needed so far.
    struct Placement {
        wxWindow* widget;
        DialogRect rect;
        int neededPixels = 0;
    };

    void Create(const Control& control);
    // Widens what its text needs and moves the widgets to their places.
    void Place();
    // Places again once the current command and its changes are over.
    void PlaceLater();
    // Places again in the dialog units of the fonts the toolkit scaled to the new display.
    void OnDpiChanged(wxDPIChangedEvent& event);
    // Places with what the texts need now, forgetting the widths they needed before.
    void PlaceAfresh();
    wxWindow* MakeWidget(const Control& control, const wxPoint& position, const wxSize& size);
    void BindActions(const Control& control, wxWindow* widget);
    void Apply(const Control& control, FormChange what);
    void ApplyAll(const Control& control);
    void ApplyText(const Control& control, wxWindow* widget);
    void ApplyItems(const Control& control, Entry& entry);
    void ApplySelection(const Control& control, wxWindow* widget);
    void ApplyRange(const Control& control, wxWindow* widget);
    void ApplyColours(const Control& control, wxWindow* widget);
    void Issue(uint16_t id, int notification);
    void OnFormEvent(const FormEvent& event);

    Form& form_;
    InputGate& gate_;
    const PictureStore& pictures_;
    CommandHandler command_;
    wxFont controlFont_;
    StaticColourTable colours_;
    std::vector<std::pair<uint16_t, wxWindow*>> widgets_;
    std::unordered_map<uint16_t, Entry> entries_;
    std::vector<Placement> placements_;
    wxSize pixelSize_;
    bool placed_ = false;
    bool placeLater_ = false;
    std::function<void(const wxSize&)> grown_;
    int subscription_ = 0;
    int resyncToken_ = 0;
};

}  // namespace zelvo
