#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include <wx/frame.h>
#include <wx/scrolwin.h>

#include "form/form.h"
#include "gui/form_panel.h"
#include "gui/picture_store.h"
#include "gui/static_colours.h"

namespace zelvo {

class InputGate;
class Resources;

// The main window: a frame built from the main Form with its caption, its menu with the check
// marks, the icon and the visible controls, at the template's fixed size, centred on the screen.
// It decides nothing: every user action becomes the command of its id, handed on through the
// gate, and everything shown comes from the Form.
class FormView : public wxFrame {
  public:
    struct Callbacks {
        // Buttons, lists, check boxes, clickable status texts and menu items.
        CommandHandler command;
        // Every key release in the window, as a virtual-key code (F8 0x77, F12 0x7B).
        std::function<void(int virtualKey)> keyReleased;
        // The user or RequestClose asked to close the window; without a handler it closes.
        std::function<void()> closeRequested;
    };

    static constexpr uint16_t kIconId = 3;

    FormView(Form& form, InputGate& gate, const Resources& resources, Callbacks callbacks,
             StaticColourTable colours = StaticColoursOf);
    ~FormView() override;

    // Leaves the Form and the gate at once; the toolkit deletes the window later. The gate must
    // outlive the window only until then.
    bool Destroy() override;

    // Asks to close the window after the current command, as a posted close request does.
    void RequestClose();

    FormPanel& Panel() { return *panel_; }
    wxWindow* Widget(uint16_t id) const { return panel_->Widget(id); }
    // The menu bar's item of a Form menu id, or nullptr.
    wxMenuItem* MenuItemOf(uint16_t id) const;

  private:
    // Stops following the Form and hands the key releases back; once only.
    void Detach();
    void FitToPanel(const wxSize& panelSize);
    // The work area of the screen the window is on.
    wxRect ScreenArea() const;
    // A window larger than its screen gets the screen's size and scrolls its panel.
    void ScrollWhenTooLarge();
    void BuildMenu();
    void ApplyMenuState();
    void OnFormEvent(const FormEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    Form& form_;
    InputGate& gate_;
    PictureStore pictures_;
    Callbacks callbacks_;
    FormPanel* panel_ = nullptr;
    // Holds the panel when the window is too large for its screen; none otherwise.
    wxScrolledWindow* scroller_ = nullptr;
    std::map<int, uint16_t> menuIds_;  // toolkit id to Form id
    int subscription_ = 0;
    bool attached_ = true;
};

}  // namespace zelvo
