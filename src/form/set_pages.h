#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "form/form.h"

namespace zelvo {

// The pages that hold the controls of Sets #1..#7. Slot 0 is the main window's Form, whose
// controls carry Set #1; slots 1..6 are the pages of Sets #2..#7, built from template 302 by
// InitTabbedDialog and never shown.
class SetPages {
  public:
    static constexpr int kSetCount = 7;

    // Builds the main window's Form (template 300 with menu 10); the other slots stay empty until
    // InitTabbedDialog.
    SetPages();

    Form& MainWindow() { return *forms_[0]; }
    const Form& MainWindow() const { return *forms_[0]; }
    // The page of set 0..6, or nullptr for another index or a page not yet created.
    Form* Page(int set);
    const Form* Page(int set) const;

  private:
    friend void InitTabbedDialog(SetPages& pages);

    std::array<std::unique_ptr<Form>, kSetCount> forms_;
};

// Puts the seven "Set #%d" tabs into the tab control 400 (the first selected), creates the pages
// of Sets #2..#7 from template 302 at the tab control's top-left corner, hidden. Runs once.
void InitTabbedDialog(SetPages& pages);

// The value of a servo position with the servo centred: 1.50 ms, 0 degrees.
inline constexpr int32_t kServoCentre = 150;

// Every slider of the window: range 0 .. 2^width - 1 of its setting code, position 0; the servo
// position sliders get a tick at kServoCentre. Only the main window's sliders are set up; the
// pages' sliders keep their template state.
void InitTrackBars(Form& mainWindow);

// The tool-tips of every page and of the main window's status texts, and the LED pattern of each
// page: red for each set bit of the set number (dark otherwise) and a green LED last.
void InitToolTips(SetPages& pages);

// The set-up steps that need the settings tables, given by their owner.
struct SettingsSetUp {
    // Fills the "Default Profile" choice 49184 of the main window.
    std::function<void(Form& mainWindow)> initComboBoxes;
    // Prepares one set's page (device list, record header); called for sets 0..6 in order.
    std::function<void(Form& page, int set)> prepareSetPage;
};

// The Form part of the main window's initialisation, in its order: tabs and pages, sliders,
// combo boxes, tool-tips and LEDs, then each set's page. Answers false and does nothing when a
// settings step is missing.
bool PrepareForms(SetPages& pages, const SettingsSetUp& settings);

}  // namespace zelvo
