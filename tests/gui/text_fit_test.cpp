// Every visible control of the main window shows its whole text, on both board layouts and in
// both servo units, with the longest entry of each list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
// After wx/msgdlg.h, which it builds on.
#include <wx/generic/msgdlgg.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "devicelink/device_link.h"
#include "form/templates.h"
#include "gui/configurator_window.h"
#include "gui/gui_support.h"
#include "gui/input_gate.h"
#include "gui/static_widgets.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"

namespace zelvo::test {
namespace {

constexpr uint16_t kLockPositionChoice = 50968;

// What a widget's text needs across: the text measured in the widget's own font, and the
// padding the toolkit puts around a text in a fresh widget of the same kind (a fresh widget's
// font takes effect only once it is on the screen, its padding at once). 0 for widgets whose
// text wraps or scrolls, or that have none.
int NeededWidth(wxWindow* widget) {
    if (auto* status = dynamic_cast<StatusTextWidget*>(widget)) {
        // The text and its sunken edge on both sides.
        return widget->GetTextExtent(status->Text()).x + 4;
    }
    if (wxDynamicCast(widget, wxStaticText) != nullptr) {
        return widget->GetTextExtent(widget->GetLabel()).x;
    }
    wxWindow* parent = widget->GetParent();
    wxWindow* probe = nullptr;
    wxArrayString texts;
    if (auto* list = wxDynamicCast(widget, wxChoice)) {
        texts = list->GetStrings();
        probe = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, texts);
    } else if (wxDynamicCast(widget, wxButton) != nullptr) {
        texts.Add(widget->GetLabel());
        probe = new wxButton(parent, wxID_ANY, texts[0]);
    } else if (wxDynamicCast(widget, wxCheckBox) != nullptr) {
        texts.Add(widget->GetLabel());
        probe = new wxCheckBox(parent, wxID_ANY, texts[0]);
    } else if (wxDynamicCast(widget, wxStaticBox) != nullptr) {
        texts.Add(widget->GetLabel());
        probe = new wxStaticBox(parent, wxID_ANY, texts[0]);
    } else {
        return 0;
    }
    int probeText = 0;
    int widgetText = 0;
    for (const wxString& text : texts) {
        probeText = std::max(probeText, probe->GetTextExtent(text).x);
        widgetText = std::max(widgetText, widget->GetTextExtent(text).x);
    }
    const int padding = probe->GetBestSize().x - probeText;
    probe->Destroy();
    return widgetText + padding;
}

// The visible widgets whose text does not fit, each with what it shows, its width and the width
// its text needs.
std::vector<std::string> CutOff(FormView& view) {
    std::vector<std::string> cut;
    for (const auto& [id, widget] : view.Panel().Widgets()) {
        if (!widget->IsShown()) {
            continue;
        }
        const int needed = NeededWidth(widget);
        const int height = widget->GetTextExtent("Xg").y;
        if (needed > widget->GetSize().x || height > widget->GetSize().y) {
            std::string text = widget->GetLabel().utf8_string();
            if (auto* status = dynamic_cast<StatusTextWidget*>(widget)) {
                text = status->Text().utf8_string();
            } else if (auto* list = wxDynamicCast(widget, wxChoice)) {
                text = list->GetString(list->GetCount() - 1).utf8_string();
            }
            cut.push_back(std::to_string(id) + " \"" + text +
                          "\": " + std::to_string(widget->GetSize().x) + "x" +
                          std::to_string(widget->GetSize().y) + " for " + std::to_string(needed) +
                          "x" + std::to_string(height));
        }
    }
    return cut;
}

// Visible widgets side by side in a row that cover each other (frames around groups aside).
// Widgets share a row when they share at least half the height of the lower one: the toolkit's
// lists stand a little taller than the rows of the templates, which is no matter here.
std::vector<std::string> Overlapping(FormView& view) {
    std::vector<wxWindow*> shown;
    for (const auto& [id, widget] : view.Panel().Widgets()) {
        if (widget->IsShown() && wxDynamicCast(widget, wxStaticBox) == nullptr) {
            shown.push_back(widget);
        }
    }
    std::vector<std::string> overlapping;
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const wxRect a = shown[i]->GetRect();
            const wxRect b = shown[j]->GetRect();
            const int shared = std::min(a.GetBottom(), b.GetBottom()) - std::max(a.y, b.y) + 1;
            const bool oneRow = 2 * shared >= std::min(a.height, b.height);
            const bool covering = std::max(a.x, b.x) <= std::min(a.GetRight(), b.GetRight());
            if (oneRow && covering) {
                overlapping.push_back(shown[i]->GetLabel().utf8_string() + " / " +
                                      shown[j]->GetLabel().utf8_string());
            }
        }
    }
    return overlapping;
}

TEST(TextFit, EveryVisibleControlShowsItsWholeTextOnBothLayoutsInBothUnits) {
    const struct {
        uint16_t unit;
        const char* suffix;  // of the servo positions' entries
        const char* name;
    } units[] = {{kMenuMillisecondsId, "ms", "ms"}, {kMenuDegreesId, "\u00B0", "degrees"}};
    const struct {
        const char* preset;
        bool offersUpgrade;  // the board's firmware is older than the program's
    } boards[] = {{"U", true}, {"R", true}};
    for (const auto& board : boards) {
        const char* preset = board.preset;
        RealClock clock;
        Diagnostics diagnostics;
        sim::SimHidBackend hid(clock);
        hid.AddBoard(*sim::FindBoardPreset(preset));
        DeviceLink link(hid, clock, diagnostics);
        ASSERT_TRUE(link.LoadDll());
        InputGate gate;
        // Old firmware brings up the upgrade offer once the window shows; Escape declines it.
        bool declined = false;
        DialogAnswerer decline([&](wxTopLevelWindow* window) {
            auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
            declined = declined || (box != nullptr && PressKeyWhenFocused(box, WXK_ESCAPE));
            return declined;
        });
        auto window = std::make_unique<ConfiguratorWindow>(
            gate, ConfiguratorSetup{link, diagnostics, clock, ".", "zelvo-config"}, [](int) {});
        FormView& view = *window->View();
        ASSERT_TRUE(RunUntil([&] {
            return view.IsShownOnScreen() && declined == board.offersUpgrade && !gate.Busy();
        }));
        auto* lock = static_cast<wxChoice*>(view.Widget(kLockPositionChoice));
        for (const auto& unit : units) {
            SCOPED_TRACE(std::string(preset) + " in " + unit.name);
            view.GetEventHandler()->QueueEvent(
                new wxCommandEvent(wxEVT_MENU, view.MenuItemOf(unit.unit)->GetId()));
            ASSERT_TRUE(RunUntil([&] {
                return lock->GetCount() > 1 && lock->GetString(1).EndsWith(wxString(unit.suffix));
            }));
            // The window fits itself to the new entries once they are all in.
            RunUntil([&] { return CutOff(view).empty(); }, 2000);
            const std::vector<std::string> cut = CutOff(view);
            EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
            // Nothing was made room for at the cost of another.
            EXPECT_TRUE(Overlapping(view).empty()) << ::testing::PrintToString(Overlapping(view));
            EXPECT_FALSE(
                SaveScreenshot(&view, std::string("text-fit-") + preset + "-" + unit.name).empty());
        }
        window.reset();
        RunFor(20);
    }
}

}  // namespace
}  // namespace zelvo::test
