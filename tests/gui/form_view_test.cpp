/*
 * Drives the main window on a display against its Form, in both directions: changes to the Form
 * must show on the widgets, and user actions must write the Form and reach the command callback.
 * The fixture builds forms, gate and view anew for each test and records commands and keys. Form
 * changes are mostly checked right after the call, whereas pointer clicks travel through the X
 * server and need the loop turned before their effect can be seen. The last test saves pictures of
 * both layouts and checks only that the files exist.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include "form/status_line.h"
#include "form/templates.h"
#include "gui/dialog_font.h"
#include "gui/form_panel.h"
#include "gui/form_view.h"
#include "gui/gui_support.h"
#include "gui/input_gate.h"
#include "gui/static_widgets.h"
#include "gui/wx_event_loop.h"
#include "platform/embedded_resources.h"
#include "settings/settings_forms_fixture.h"

namespace zelvo::test {
namespace {

constexpr const char* kCaption = "Zelvo Parachute - Remote for Drones Software (ver.1.0.17)";

// The main window as the start-up leaves it without a board, and a record of its commands.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(forms.initialised);
        // As the start-up does: servo positions in degrees, which fills their lists.
        forms.controls.SelectServoUnit(kMenuDegreesId);
        // Set before the view exists, so the first test can tell that the view takes its title
        // from the Form when it is built.
        forms.Main().SetCaption(kCaption);
        FormView::Callbacks callbacks;
        callbacks.command = [this](uint16_t id, int notification) {
            // Recorded before the hook runs, so the command counts as seen even while its hook is
            // still at work.
            commands.emplace_back(id, notification);
            if (onCommand) {
                onCommand(id);
            }
        };
        callbacks.keyReleased = [this](int key) { keys.push_back(key); };
        view = new FormView(forms.Main(), gate, resources, callbacks);
        ASSERT_TRUE(RunUntil([this] { return view->IsShownOnScreen(); }));
        // Shown is not yet settled: size and paint events may still be on their way, and they
        // should be handled before a test measures or clicks.
        RunFor(100);
    }
    void TearDown() override {
        // Destroy only queues a top-level window for deletion, which happens when the loop is
        // idle. The loop is therefore turned here, while the Form, gate and resources the view was
        // built with still exist.
        view->Destroy();
        RunFor(20);
    }

    // Converts anew on each call instead of keeping pixels, so the scaling test gets positions in
    // the dialog units that hold at that moment.
    wxPoint DialogPoint(const DialogRect& rect) {
        return view->Panel().ConvertDialogToPixels(wxPoint(rect.x, rect.y));
    }
    // Searches the whole record since SetUp and ignores the notification. Nothing clears the
    // record, so this cannot tell a second command from the first.
    bool Commanded(uint16_t id) const {
        for (const auto& [commandId, notification] : commands) {
            if (commandId == id) {
                return true;
            }
        }
        return false;
    }

    SettingsForms forms{0};
    InputGate gate;
    EmbeddedResources resources;
    // Not owned by the fixture: the toolkit deletes it after Destroy.
    FormView* view = nullptr;
    std::vector<std::pair<uint16_t, int>> commands;
    std::vector<int> keys;
    std::function<void(uint16_t)> onCommand;
};

TEST_F(MainWindowTest, CaptionSizeAndEveryVisibleControlComeFromTheForm) {
    EXPECT_EQ(view->GetTitle(), kCaption);
    // As high as the dialog units say; at least as wide (the texts may widen the columns).
    const wxSize dialogSize = view->Panel().ConvertDialogToPixels(wxSize(415, 199));
    EXPECT_EQ(view->GetClientSize().y, dialogSize.y);
    EXPECT_GE(view->GetClientSize().x, dialogSize.x);
    EXPECT_FALSE(view->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(view->HasFlag(wxMAXIMIZE_BOX));

    int created = 0;
    for (const Control& control : forms.Main().Controls()) {
        // Only the top left corner decides: a control starting at x 414 is inside however wide it
        // is, one starting at x 415 is outside and must have no widget.
        const bool inside = control.rect.x < 415 && control.rect.y < 199;
        // Without an id of its own a control cannot be looked up in the view.
        if (control.id == kNoControlId) {
            continue;
        }
        wxWindow* widget = view->Widget(control.id);
        SCOPED_TRACE(control.id);
        if (!inside) {
            EXPECT_EQ(widget, nullptr);
            continue;
        }
        ASSERT_NE(widget, nullptr);
        ++created;
        // The row must match to the pixel, but a widened column may push a control to the right,
        // so x is only a lower bound.
        EXPECT_EQ(widget->GetPosition().y, DialogPoint(control.rect).y);
        EXPECT_GE(widget->GetPosition().x, DialogPoint(control.rect).x);
        EXPECT_EQ(widget->IsShown(), control.visible);
        if (control.kind == ControlKind::Button || control.kind == ControlKind::GroupBox) {
            EXPECT_EQ(widget->GetLabel(), control.text);
        }
        if (control.kind == ControlKind::Choice) {
            // SetUp filled the servo lists before the view was built, so the widgets must have
            // picked up items and selection at creation.
            EXPECT_EQ(static_cast<int>(static_cast<wxChoice*>(widget)->GetCount()),
                      forms.Main().ItemCount(control.id));
            EXPECT_EQ(static_cast<wxChoice*>(widget)->GetSelection(),
                      forms.Main().GetSelection(control.id));
        }
    }
    // The visible controls with an id of their own, the hidden picture and edit among them.
    EXPECT_EQ(created, 28);
    EXPECT_FALSE(view->Widget(kControllerPictureId)->IsShown());
    EXPECT_TRUE(view->Widget(kReceiverPictureId)->IsShown());
    EXPECT_EQ(view->Widget(kMessageListId), nullptr);
    EXPECT_EQ(view->Widget(kGetMessagesCheckBoxId), nullptr);

    ASSERT_NE(view->Widget(kSerialNumberTextId)->GetToolTip(), nullptr);
    EXPECT_EQ(view->Widget(kSerialNumberTextId)->GetToolTip()->GetTip(),
              "Serial number of the Device");
    EXPECT_EQ(view->Widget(6398)->GetForegroundColour(), wxColour(10, 0, 200));
    EXPECT_EQ(static_cast<StatusTextWidget*>(view->Widget(kCh1TextId))->FillColour(),
              wxColour(217, 235, 219));

    // The menu with its one check mark, and the Form moving it.
    wxMenuItem* degrees = view->MenuItemOf(kMenuDegreesId);
    wxMenuItem* milliseconds = view->MenuItemOf(kMenuMillisecondsId);
    ASSERT_NE(degrees, nullptr);
    ASSERT_NE(milliseconds, nullptr);
    EXPECT_TRUE(degrees->IsChecked());
    EXPECT_FALSE(milliseconds->IsChecked());
    forms.Main().CheckMenuItem(kMenuDegreesId, false);
    forms.Main().CheckMenuItem(kMenuMillisecondsId, true);
    // The loop is not turned in between: the view has to follow the Form within the call.
    EXPECT_FALSE(degrees->IsChecked());
    EXPECT_TRUE(milliseconds->IsChecked());
    EXPECT_EQ(view->GetMenuBar()->GetMenuCount(), 3u);
    // GetMenuLabelText leaves out mnemonic marks, so a label written as "&Help" compares equal
    // too.
    EXPECT_EQ(view->GetMenuBar()->GetMenuLabelText(2), "Help");
}

TEST_F(MainWindowTest, FormChangesShowOnTheWidgets) {
    // static_cast checks nothing, so the id has to be one for which the view makes a
    // StatusTextWidget.
    auto* status = static_cast<StatusTextWidget*>(view->Widget(kStatusLineId));
    EXPECT_EQ(status->Text(), "...");

    ShowStatus(forms.Main(), kStatusLineId, StatusCode::UsbIoError);
    EXPECT_EQ(status->Text(), "USB I/O Error");
    // Text and fill change together: the error gets the reddish fill here, and Ok the greenish one
    // below.
    EXPECT_EQ(status->FillColour(), wxColour(255, 210, 210));
    ShowStatus(forms.Main(), kStatusLineId, StatusCode::Ok);
    EXPECT_EQ(status->Text(), "OK");
    EXPECT_EQ(status->FillColour(), wxColour(195, 255, 190));

    // The controller board's layout, as the layout switch leaves it.
    forms.Main().Show(kReceiverPictureId, false);
    forms.Main().Show(kControllerPictureId, true);
    forms.Main().SetText(kControllerInstructionsId, "CONNECTIONS:\r\n\r\nConnect radio");
    forms.Main().Show(kControllerInstructionsId, true);
    forms.Main().SetText(16408, "Test on CH2");
    forms.Main().SetCaption("Other caption");
    EXPECT_FALSE(view->Widget(kReceiverPictureId)->IsShown());
    EXPECT_TRUE(view->Widget(kControllerPictureId)->IsShown());
    // The Form's text breaks lines with \r\n, the control answers with \n alone.
    EXPECT_EQ(static_cast<wxTextCtrl*>(view->Widget(kControllerInstructionsId))->GetValue(),
              "CONNECTIONS:\n\nConnect radio");
    EXPECT_EQ(view->Widget(kControllerInstructionsId)->GetBackgroundColour(),
              wxColour(217, 230, 235));
    EXPECT_EQ(view->Widget(16408)->GetLabel(), "Test on CH2");
    EXPECT_EQ(view->GetTitle(), "Other caption");

    auto* lock = static_cast<wxChoice*>(view->Widget(50968));
    forms.Main().ClearItems(50968);
    forms.Main().AddItem(50968, "one", 1);
    forms.Main().AddItem(50968, "two", 2);
    // The 1 is a position, not the value given with an item: it selects "two", although "one" was
    // added with the value 1.
    forms.Main().SetSelection(50968, 1);
    ASSERT_EQ(lock->GetCount(), 2u);
    EXPECT_EQ(lock->GetString(0), "one");
    EXPECT_EQ(lock->GetSelection(), 1);
    forms.Main().Enable(50968, false);
    EXPECT_FALSE(lock->IsEnabled());
}

TEST_F(MainWindowTest, UserActionsWriteTheFormAndReachTheCommandHandler) {
    auto* lock = static_cast<wxChoice*>(view->Widget(50968));
    // Index 3 is chosen below, which takes at least four entries.
    ASSERT_GT(lock->GetCount(), 3u);
    int selectionSeen = -1;
    onCommand = [&](uint16_t id) {
        if (id == 50968) {
            // Read inside the handler, to prove that the Form already holds the new selection when
            // the command arrives.
            selectionSeen = forms.Main().GetSelection(50968);
        }
    };
    // Setting the selection from code sends no event in wxWidgets, so the event a user's choice
    // would cause is built and sent by hand.
    lock->SetSelection(3);
    wxCommandEvent chosen(wxEVT_CHOICE, lock->GetId());
    chosen.SetEventObject(lock);
    chosen.SetInt(3);
    lock->ProcessWindowEvent(chosen);
    // Exactly one command shows that the choice was reported once, and makes the access to the
    // first entry valid.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], std::make_pair(uint16_t{50968}, kSelChangeNotification));
    EXPECT_EQ(selectionSeen, 3);

    // A real click through the X server, and a key released in the window.
    ClickOn(view->Widget(kTestSequenceButtonId));
    // ClickOn only hands the click to the X server; the button hears of it in a later turn of the
    // loop.
    ASSERT_TRUE(RunUntil([&] { return Commanded(kTestSequenceButtonId); }));
    EXPECT_EQ(commands.back(), std::make_pair(kTestSequenceButtonId, kClickedNotification));

    wxKeyEvent released(wxEVT_KEY_UP);
    released.m_keyCode = WXK_F12;
    released.SetEventObject(view->Widget(kGetSettingsButtonId));
    // Sent to a button, yet expected in the window's callback, and there as the virtual key code
    // 0x7B instead of the toolkit's WXK_F12.
    view->Widget(kGetSettingsButtonId)->ProcessWindowEvent(released);
    EXPECT_EQ(keys, std::vector<int>{0x7B});

    // Menu items are commands too; the check mark stays the Form's.
    wxMenuItem* milliseconds = view->MenuItemOf(kMenuMillisecondsId);
    wxCommandEvent menu(wxEVT_MENU, milliseconds->GetId());
    milliseconds->Check(true);  // as the toolkit flips it before telling
    view->ProcessWindowEvent(menu);
    EXPECT_EQ(commands.back(), std::make_pair(kMenuMillisecondsId, kClickedNotification));
    // The handler changed nothing in the Form, so the view has to take back the mark flipped
    // above.
    EXPECT_FALSE(milliseconds->IsChecked());
}

TEST_F(MainWindowTest, AClickMadeDuringAnOperationNeverRuns) {
    // Needs no callbacks, since it serves only to pump; it shares the view's gate, where the
    // swallowed input is counted.
    WxEventLoop loop(gate, {}, {});
    wxWindow* target = view->Widget(18458);
    // A disabled target would give no command either, and the test would prove nothing.
    ASSERT_TRUE(target->IsEnabled());
    onCommand = [&](uint16_t id) {
        if (id != kTestSequenceButtonId) {
            return;
        }
        // A long operation: the user clicks meanwhile, the operation only repaints.
        const uint32_t before = gate.SwallowedCount();
        ClickOn(target);
        // A click is a press and a release, hence two more swallowed events. The 500 rounds of up
        // to 5 ms end the wait after about 2.5 seconds if the click does not come.
        for (int i = 0; i < 500 && gate.SwallowedCount() < before + 2; ++i) {
            loop.PumpPaintOnly();
            // Takes in events from the X server while the command is still running, so the click
            // meets the gate during the operation and not after it.
            wxEventLoopBase::GetActive()->DispatchTimeout(5);
        }
    };
    ClickOn(view->Widget(kTestSequenceButtonId));
    ASSERT_TRUE(RunUntil([&] { return Commanded(kTestSequenceButtonId); }));
    // A click that was merely put off would turn up now that the command has ended, so it gets
    // time to do so before its absence is checked.
    RunFor(300);
    EXPECT_FALSE(Commanded(18458));
    EXPECT_GE(gate.SwallowedCount(), 2u);

    // The same click when nothing runs is a command.
    onCommand = nullptr;
    ClickOn(target);
    EXPECT_TRUE(RunUntil([&] { return Commanded(18458); }));
}

// Moved to a screen of another scaling, the toolkit scales the fonts and tells the window; the
// layout then follows the new dialog units, and coming back restores it exactly.
TEST_F(MainWindowTest, ADisplayOfAnotherScalingLaysTheWindowOutAnew) {
    FormPanel& panel = view->Panel();
    // The dialog units are measured with the window's font; the widgets write with the panel's.
    // As on Windows, the toolkit has scaled the fonts when the window hears of the change.
    const wxFont windowFont = view->GetFont();
    const wxFont panelFont = panel.GetFont();
    const wxSize originalSize = panel.FormPixelSize();
    const auto changeDisplay = [&](double scale, int oldDpi, int newDpi) {
        // Both fonts start from the saved originals and not from the current ones, so scales do
        // not pile up: 1.25 followed by 1.0 ends at the original size. The DPI pairs match, as 120
        // / 96 = 1.25.
        wxFont font = windowFont;
        font.SetFractionalPointSize(windowFont.GetFractionalPointSize() * scale);
        view->SetFont(font);
        font = panelFont;
        font.SetFractionalPointSize(panelFont.GetFractionalPointSize() * scale);
        panel.SetFont(font);
        for (const auto& [id, widget] : panel.Widgets()) {
            widget->SetFont(ControlFont(font));
        }
        RunFor(50);
        // No display really changes here, so the event is made by hand and sent to the panel,
        // after the loop has dealt with the new fonts.
        wxDPIChangedEvent event(wxSize(oldDpi, oldDpi), wxSize(newDpi, newDpi));
        event.SetEventObject(&panel);
        panel.GetEventHandler()->ProcessEvent(event);
        RunFor(50);
    };

    changeDisplay(1.25, 96, 120);
    const wxSize largerSize = panel.FormPixelSize();
    // Font measures are rounded to whole pixels, so the form does not grow by exactly 1.25; a
    // ratio from 1.10 to 1.40 passes.
    EXPECT_NEAR(static_cast<double>(largerSize.x) / originalSize.x, 1.25, 0.15);
    EXPECT_NEAR(static_cast<double>(largerSize.y) / originalSize.y, 1.25, 0.15);
    EXPECT_GE(view->GetClientSize().x, largerSize.x);
    for (const Control& control : forms.Main().Controls()) {
        wxWindow* widget = panel.Widget(control.id);
        // Controls that got no widget, such as those outside the window's area, come back as null.
        if (widget == nullptr || control.kind == ControlKind::Choice) {
            continue;
        }
        SCOPED_TRACE(control.id);
        EXPECT_EQ(widget->GetPosition().y, DialogPoint(control.rect).y);
        // The widgets keep the size derived from the panel's scaled font, so the new layout must
        // not have scaled them a second time.
        EXPECT_EQ(widget->GetFont().GetFractionalPointSize(),
                  ControlFont(panel.GetFont()).GetFractionalPointSize());
    }

    changeDisplay(1.0, 120, 96);
    EXPECT_EQ(panel.FormPixelSize(), originalSize);
}

TEST_F(MainWindowTest, ScreenshotsOfBothLayouts) {
    forms.Main().SetText(kReceiverInstructionsId,
                         "CONNECTIONS:\r\n\r\nConnect Servo of the Parachute Kit to CH0 of the "
                         "Aerolune (AL) receiver (RX).\r\n");
    ShowStatus(forms.Main(), kStatusLineId, StatusCode::UsbIoError);
    // Gives the window time to paint the new texts before the screen is read.
    RunFor(300);
    const std::string receiver = SaveScreenshot(view, "main_window_receiver");
    // SaveScreenshot answers an empty path when it fails, which does not exist as a file either.
    EXPECT_TRUE(wxFileExists(receiver));

    // Swaps picture and instructions by hand, as no board is there to cause the switch.
    forms.Main().Show(kReceiverPictureId, false);
    forms.Main().Show(kControllerPictureId, true);
    forms.Main().Show(kReceiverInstructionsId, false);
    forms.Main().SetText(kControllerInstructionsId,
                         "CONNECTIONS:\r\n\r\nConnect 433 MHz radio receiver to CH0 and servo of "
                         "the Parachute Kit to CH2 of the Vantrix (VX).");
    forms.Main().Show(kControllerInstructionsId, true);
    for (uint16_t id : {16408, 16410}) {
        forms.Main().SetText(id, "Test on CH2");
    }
    ShowStatus(forms.Main(), kStatusLineId, StatusCode::Ok);
    RunFor(300);
    EXPECT_TRUE(wxFileExists(SaveScreenshot(view, "main_window_controller")));
}

}  // namespace
}  // namespace zelvo::test
