/*
 * Checks that the main window shows the wiring picture, instructions and test-button captions that
 * fit the attached board. Each case builds fresh forms for one type letter, forces the opposite
 * layout and then applies the one IsReceiverBoard selects, so a control that was not updated keeps
 * the wrong state and fails.
 */
#include "settings/setting_layouts.h"

#include <gtest/gtest.h>

#include "form/templates.h"
#include "settings/settings_forms_fixture.h"

namespace zelvo {
namespace {

using test::SettingsForms;

TEST(ShowBoardTypeLayout, WiringAndTestButtonsFollowTheBoardType) {
    struct Case {
        char type;
        bool receiver;
        const char* button;
    };
    // Type 0 means no board, which gets the receiver layout just as 'U' and 'W' do.
    for (const Case& c : {Case{0, true, "Test on CH0"}, Case{'U', true, "Test on CH0"},
                          Case{'W', true, "Test on CH0"}, Case{'R', false, "Test on CH2"},
                          Case{'C', false, "Test on CH2"}, Case{'F', false, "Test on CH2"}}) {
        SettingsForms forms(c.type);
        Form& main = forms.Main();
        EXPECT_EQ(IsReceiverBoard(forms.board), c.receiver) << c.type;
        // Start from the other layout so that every change shows.
        ShowBoardTypeLayout(main, !c.receiver);
        ShowBoardTypeLayout(main, IsReceiverBoard(forms.board));
        EXPECT_EQ(main.GetText(0x4018), c.button) << c.type;
        EXPECT_EQ(main.GetText(0x401A), c.button) << c.type;
        EXPECT_EQ(main.IsVisible(kReceiverPictureId), c.receiver) << c.type;
        EXPECT_EQ(main.IsVisible(kReceiverInstructionsId), c.receiver) << c.type;
        EXPECT_EQ(main.IsVisible(kControllerPictureId), !c.receiver) << c.type;
        EXPECT_EQ(main.IsVisible(kControllerInstructionsId), !c.receiver) << c.type;
    }
}

}  // namespace
}  // namespace zelvo
