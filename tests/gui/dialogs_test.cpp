/*
 * Shows real dialogs and checks what they display and return. A modal call blocks until its window
 * closes, so a DialogAnswerer must exist before the call. Its callback picks out the window by
 * type, records what it shows, then clicks a button or sends a key, and the test compares the
 * recorded values once the call has returned. Each callback also keeps a marker so that it answers
 * one dialog only. The progress and picture windows do not block, so their tests read the widgets
 * directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
// After the base message dialog it derives from.
#include <wx/generic/msgdlgg.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "form/templates.h"
#include "gui/form_dialog.h"
#include "gui/gui_support.h"
#include "gui/input_gate.h"
#include "gui/picture_window.h"
#include "gui/wx_prompts.h"
#include "platform/embedded_resources.h"
#include "support/temp_dir.h"

namespace zelvo::test {
namespace {

// The button of a dialog that carries `label`, or nullptr.
wxButton* ButtonLabelled(wxWindow* parent, const wxString& label) {
    // Searches depth first, so a button nested in a panel is found too, and the first match wins.
    for (wxWindow* child : parent->GetChildren()) {
        // GetLabelText drops mnemonic markers, so a button labelled "&Yes" matches "Yes".
        if (auto* button = wxDynamicCast(child, wxButton);
            button != nullptr && button->GetLabelText() == label) {
            return button;
        }
        if (wxButton* inner = ButtonLabelled(child, label)) {
            return inner;
        }
    }
    return nullptr;
}

// Answers the first message box that shows by clicking its button `label`, and records what it
// showed.
struct MessageBoxAnswer {
    explicit MessageBoxAnswer(wxString label)
        : answerer([this, label](wxTopLevelWindow* window) {
              auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
              // Once a box has been answered, later ones are left alone and cannot overwrite the
              // recorded title and message.
              if (box == nullptr || clicked) {
                  return false;
              }
              wxButton* button = ButtonLabelled(box, label);
              if (button == nullptr) {
                  return false;
              }
              // Read before the click, because the click ends the dialog.
              title = box->GetTitle();
              message = box->GetMessage();
              ClickOn(button);
              clicked = true;
              return true;
          }) {}

    wxString title;
    wxString message;
    bool clicked = false;
    // Declared last so that the fields its callback writes are initialised before it and outlive
    // it. The callback holds `this`, so the object must stay where it was built.
    DialogAnswerer answerer;
};

TEST(WxPrompts, MessageBoxesShowCaptionAndTextAndAnswerAsClicked) {
    WxPrompts prompts;
    {
        MessageBoxAnswer yes("Yes");
        EXPECT_TRUE(
            prompts.AskYesNo("Clear stored binding ID?", "Clear Binding", QuestionDefault::No));
        EXPECT_EQ(yes.title, "Clear Binding");
        EXPECT_EQ(yes.message, "Clear stored binding ID?");
    }
    {
        // Each answer has its own scope, so the previous answerer is gone before the next box
        // opens.
        MessageBoxAnswer no("No");
        EXPECT_FALSE(prompts.AskYesNo("Set#1 on screen will be overwritten\n\nAre you sure?",
                                      "File->PC", QuestionDefault::Yes));
        EXPECT_TRUE(no.clicked);
    }
    {
        MessageBoxAnswer ok("OK");
        prompts.Notify("Not a Vantrix Profile file!", "File Error");
        EXPECT_EQ(ok.title, "File Error");
    }
}

TEST(WxPrompts, EnterPressesTheDefaultButtonAndEscapeAnswersNo) {
    // Enter follows the default button, while Escape means No whatever the default is. The third
    // row tells the two apart: the default is Yes, yet the expected answer is false.
    const struct {
        QuestionDefault defaultAnswer;
        int key;
        const char* defaultButton;
        bool answer;
    } cases[] = {
        {QuestionDefault::Yes, WXK_RETURN, "Yes", true},
        {QuestionDefault::No, WXK_RETURN, "No", false},
        {QuestionDefault::Yes, WXK_ESCAPE, "Yes", false},
        {QuestionDefault::No, WXK_ESCAPE, "No", false},
    };
    WxPrompts prompts;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.defaultButton) + (c.key == WXK_RETURN ? " Enter" : " Escape"));
        wxString defaultButton;
        bool pressed = false;
        DialogAnswerer press([&](wxTopLevelWindow* window) {
            auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
            if (box == nullptr || pressed) {
                return false;
            }
            // If the default item is not a button the label stays empty, and the comparison after
            // the call fails.
            if (auto* button = wxDynamicCast(box->GetDefaultItem(), wxButton)) {
                defaultButton = button->GetLabelText();
            }
            // A false result leaves `pressed` unset, so a later call of this callback can try the
            // key again.
            pressed = PressKeyWhenFocused(box, c.key);
            return pressed;
        });
        EXPECT_EQ(prompts.AskYesNo("Delete info block?", "Info", c.defaultAnswer), c.answer);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(defaultButton, c.defaultButton);
    }
}

TEST(WxPrompts, FileDialogFilter) {
    const FileDialogSpec spec{"Open a Profile(s) File", "Profile", "*.dat", ""};
    // The pattern appears twice: once in the text the user reads, and once after the bar as the
    // filter itself.
    EXPECT_EQ(FileDialogWildcard(spec), "Profile (*.dat)|*.dat");
}

TEST(FormDialog, AboutBoxClosesThroughItsOkButtonOrEscape) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Ok");
        InputGate gate;
        EmbeddedResources resources;
        Form about = BuildForm(AboutBoxTemplate());
        about.SetCaption("About Zelvo Parachute - Remote for Drones Software");
        about.SetText(kAboutTextId, "Parachute - Remote for Drones Software\n\nVersion 1.0.17");

        wxString titleShown;
        wxString textShown;
        DialogAnswerer answerer([&](wxTopLevelWindow* window) {
            auto* box = dynamic_cast<FormDialog*>(window);
            // The recorded title doubles as the "already answered" marker, which works because the
            // caption set above is not empty. Waiting for IsModal avoids closing the box before
            // its modal loop has begun.
            if (box == nullptr || !box->IsModal() || !titleShown.empty()) {
                return false;
            }
            titleShown = box->GetTitle();
            textShown = box->Widget(kAboutTextId)->GetLabel();
            if (escape) {
                // The key event is built by hand and handed straight to the dialog, so this path
                // does not depend on keyboard focus.
                wxKeyEvent key(wxEVT_CHAR_HOOK);
                key.m_keyCode = WXK_ESCAPE;
                key.SetEventObject(box);
                box->ProcessWindowEvent(key);
            } else {
                ClickOn(box->Widget(kAboutOkButtonId));
            }
            return true;
        });
        // Both ways of closing give the same result, 1.
        EXPECT_EQ(RunAboutBox(nullptr, about, gate, resources), 1);
        EXPECT_EQ(titleShown, "About Zelvo Parachute - Remote for Drones Software");
        EXPECT_EQ(textShown, "Parachute - Remote for Drones Software\n\nVersion 1.0.17");
    }
}

TEST(FormDialog, ProgressWindowFollowsItsForm) {
    InputGate gate;
    EmbeddedResources resources;
    // Held by pointer so that the test can destroy the form at a chosen moment, before the owner
    // frame goes.
    auto progress = std::make_unique<Form>(BuildForm(ProgressDialogTemplate()));
    // Kept above the main window by belonging to it.
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show();
    ModelessFormDialog window = OpenProgressWindow(owner, *progress, gate, resources);
    EXPECT_EQ(window->GetTitle(), "USB Flash Upgrade");
    EXPECT_TRUE(window->HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ(window->GetParent(), owner);
    EXPECT_EQ(window->Widget(kProgressTextId)->GetLabel(), "0");

    // The form is changed only after the window is open, and the window is not told separately, so
    // the checks below prove that changes to the form reach the widgets.
    progress->SetText(kProgressTextId, "Upgrading firmware...");
    progress->SetRange(kProgressBarId, 0, 9);
    progress->SetStep(kProgressBarId, 1);
    for (int i = 0; i < 4; ++i) {
        progress->StepIt(kProgressBarId);
    }
    auto* bar = static_cast<wxGauge*>(window->Widget(kProgressBarId));
    EXPECT_EQ(window->Widget(kProgressTextId)->GetLabel(), "Upgrading firmware...");
    EXPECT_EQ(bar->GetRange(), 9);
    // Four steps of 1 from the lower bound 0 give 4, within the range of 9.
    EXPECT_EQ(bar->GetValue(), 4);

    // The window goes first; the Form may go before the toolkit deletes the window.
    window.reset();
    progress.reset();
    // Destroy only queues a frame for deletion, so the event loop has to run for a while to carry
    // it out.
    owner->Destroy();
    RunFor(50);
}

// A small picture as the board's message log leaves it.
void WriteJpeg(const std::filesystem::path& file, int width, int height) {
    wxImage image(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Red grows with x and blue with y. At 48 by 32 the largest values are 47 * 4 = 188
            // and 31 * 4 = 124; from a side of 65 on the cast would wrap, as 64 * 4 = 256 becomes
            // 0.
            image.SetRGB(x, y, static_cast<unsigned char>(x * 4), 80,
                         static_cast<unsigned char>(y * 4));
        }
    }
    // Saving fails unless wxWidgets has a JPEG handler registered. A failed ASSERT leaves only
    // this helper, not the test that called it.
    ASSERT_TRUE(image.SaveFile(file.string(), wxBITMAP_TYPE_JPEG));
}

TEST(PictureWindow, ShowsTheCapturedPictureAtItsSizeAndIgnoresABrokenOne) {
    TempDir dir;
    const std::filesystem::path picture = dir.Path() / "img.jpg";
    const std::filesystem::path broken = dir.Path() / "broken.jpg";
    WriteJpeg(picture, 48, 32);
    {
        std::FILE* file = std::fopen(broken.string().c_str(), "wb");
        std::fputs("JPG", file);
        std::fclose(file);
    }

    PictureWindow viewer;
    // The broken file goes first, so a null frame shows that no window was made for it, and the
    // same viewer must still open the good picture afterwards.
    viewer.ShowPicture(broken);
    EXPECT_EQ(viewer.Frame(), nullptr);
    viewer.ShowPicture(picture);
    ASSERT_NE(viewer.Frame(), nullptr);
    EXPECT_TRUE(viewer.Frame()->IsShown());
    // The client area leaves out the title bar and borders, so it must equal the picture's own 48
    // by 32.
    EXPECT_EQ(viewer.Frame()->GetClientSize(), wxSize(48, 32));
    EXPECT_EQ(viewer.Frame()->GetTitle(), "img.jpg");
}

TEST(WxPrompts, AListAnswersTheChosenItemOrNothingWhenCancelled) {
    WxPrompts prompts;
    for (const int button : {wxID_OK, wxID_CANCEL}) {
        SCOPED_TRACE(button == wxID_OK ? "OK" : "Cancel");
        wxString title;
        bool answered = false;
        DialogAnswerer choose([&](wxTopLevelWindow* window) {
            auto* dialog = dynamic_cast<wxSingleChoiceDialog*>(window);
            if (dialog == nullptr || answered) {
                return false;
            }
            title = dialog->GetTitle();
            // Item 1 is selected in both rounds, so the Cancel round proves that a selection alone
            // is not returned.
            dialog->SetSelection(1);
            ClickOn(dialog->FindWindow(button));
            answered = true;
            return true;
        });
        const std::optional<size_t> chosen = prompts.ChooseFromList(
            "Choose the backup", "Restore Backup", {"newest", "older", "oldest"});
        EXPECT_TRUE(answered);
        EXPECT_EQ(title, "Restore Backup");
        // Indexes count from zero, so OK gives 1, which is "older"; Cancel gives an empty
        // optional.
        EXPECT_EQ(chosen, button == wxID_OK ? std::optional<size_t>(1) : std::nullopt);
    }
}

}  // namespace
}  // namespace zelvo::test
