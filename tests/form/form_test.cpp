/*
 * Exercises a form, a dialog and its menu held as data: controls and menu items are looked up by
 * id and changed by calls that report success or an error value. The tests start from one small
 * form built from templates, send it changes and read the state back. Calls for an id that is
 * missing, or for a control of the wrong kind, must fail. Real changes reach subscribers as events
 * holding an id and a kind of change, which is how a view can follow the form.
 */
#include "form/form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "form/dialog_template.h"

namespace zelvo {
namespace {

constexpr uint16_t kLabel = 10;
constexpr uint16_t kCheck = 11;
constexpr uint16_t kChoice = 12;
constexpr uint16_t kSlider = 13;
constexpr uint16_t kProgress = 14;
constexpr uint16_t kShared = 20987;  // a button and a menu item at once
constexpr uint16_t kMenuOnly = 24692;
constexpr uint16_t kMissing = 77;

// Builds the form the tests share, with controls of several kinds, a label without an id, and a
// button that starts hidden and disabled. The button and a menu item have the same id, so a lookup
// that mixes the two would show up.
Form SmallForm() {
    DialogTemplate dialog;
    dialog.resourceId = 5;
    dialog.caption = "Small";
    dialog.controls = {
        {kLabel, ControlKind::Static, "label", {1, 2, 3, 4}, kStyleNone, 0},
        {kNoControlId, ControlKind::Static, "no id", {0, 0, 10, 8}, kStyleNone, 0},
        {kCheck, ControlKind::CheckBox, "check", {}, kStyleAutoCheckBox, 0},
        {kChoice, ControlKind::Choice, "", {}, kStyleVScroll, 0},
        {kSlider, ControlKind::Slider, "", {}, kStyleNone, 0},
        {kProgress, ControlKind::ProgressBar, "", {}, kStyleNone, 0},
        {kShared, ControlKind::Button, "Quit", {}, kStyleHidden | kStyleDisabled, 0},
    };
    // Items are listed in menu order with their depth: the pop-up is at 0 and its two items at 1.
    // The last flag makes Milliseconds start out checked.
    MenuTemplate menu{1,
                      {{kNoControlId, "&File", 0, true, false},
                       {kShared, "E&xit", 1, false, false},
                       {kMenuOnly, "Milliseconds", 1, false, true}}};
    return BuildForm(dialog, menu);
}

TEST(Form, MissingControlAnswersLikeADialog) {
    Form form = SmallForm();
    EXPECT_EQ(form.Find(kMissing), nullptr);
    EXPECT_EQ(form.Find(kNoControlId), nullptr);  // id-less labels are never found
    EXPECT_FALSE(form.SetText(kMissing, "x"));
    EXPECT_EQ(form.GetText(kMissing), "");
    EXPECT_FALSE(form.Enable(kMissing, true));
    EXPECT_FALSE(form.IsEnabled(kMissing));
    EXPECT_FALSE(form.Show(kMissing, true));
    EXPECT_FALSE(form.IsVisible(kMissing));
    EXPECT_FALSE(form.SetCheck(kMissing, true));
    EXPECT_FALSE(form.IsChecked(kMissing));
    EXPECT_EQ(form.AddItem(kMissing, "a", 1), kFormError);
    EXPECT_FALSE(form.ClearItems(kMissing));
    EXPECT_EQ(form.ItemCount(kMissing), kFormError);
    EXPECT_EQ(form.ItemData(kMissing, 0), kFormError);
    EXPECT_EQ(form.ItemText(kMissing, 0), std::nullopt);
    EXPECT_FALSE(form.SetSelection(kMissing, 0));
    EXPECT_EQ(form.GetSelection(kMissing), kFormError);
    EXPECT_FALSE(form.SetRange(kMissing, 0, 255));
    EXPECT_FALSE(form.SetPos(kMissing, 5));
    // GetPos answers 0 and GetText an empty text, so unlike the item calls with their kFormError
    // they cannot tell a missing control from one that is really at 0 or blank.
    EXPECT_EQ(form.GetPos(kMissing), 0);
    EXPECT_FALSE(form.SetTick(kMissing, 150));
    EXPECT_FALSE(form.SetPicture(kMissing, 50));
    EXPECT_FALSE(form.SetError(kMissing, true));
    EXPECT_FALSE(form.CheckMenuItem(kMissing, true));
    EXPECT_FALSE(form.IsMenuItemChecked(kMissing));
    EXPECT_FALSE(form.EnableMenuItem(kMissing, false));
}

TEST(Form, MessagesForAnotherKindOfControlDoNothing) {
    Form form = SmallForm();
    EXPECT_FALSE(form.SetCheck(kLabel, true));
    EXPECT_FALSE(form.IsChecked(kLabel));
    EXPECT_EQ(form.AddItem(kSlider, "a"), kFormError);
    EXPECT_EQ(form.ItemCount(kCheck), kFormError);
    EXPECT_FALSE(form.SetRange(kChoice, 0, 10));
    EXPECT_FALSE(form.SetTick(kProgress, 5));
    EXPECT_FALSE(form.StepIt(kSlider));
    EXPECT_FALSE(form.SetPicture(kLabel, 50));
}

TEST(Form, TemplateStateAndIdlessControls) {
    Form form = SmallForm();
    EXPECT_EQ(form.TemplateId(), 5);
    EXPECT_EQ(form.Caption(), "Small");
    // The id-less label is counted and keeps its place in the list, although Find cannot reach it.
    EXPECT_EQ(form.Controls().size(), 7u);
    EXPECT_EQ(form.Controls()[1].text, "no id");
    EXPECT_EQ(form.Find(kLabel)->rect, (DialogRect{1, 2, 3, 4}));
    EXPECT_FALSE(form.IsVisible(kShared));
    EXPECT_FALSE(form.IsEnabled(kShared));
    EXPECT_TRUE(form.IsVisible(kLabel));
    EXPECT_EQ(form.GetSelection(kChoice), kFormError);
    // A second control with a taken id is refused; id-less ones are always added.
    Control taken;
    taken.id = kLabel;
    Control idless;
    EXPECT_FALSE(form.AddControl(taken));
    EXPECT_TRUE(form.AddControl(idless));
    EXPECT_EQ(form.Controls().size(), 8u);
}

TEST(Form, ItemsAndSelection) {
    Form form = SmallForm();
    EXPECT_EQ(form.AddItem(kChoice, "None", 0), 0);
    EXPECT_EQ(form.AddItem(kChoice, "-140\u00B0", 10), 1);
    EXPECT_EQ(form.AddItem(kChoice, "Default", 0xFFFF), 2);
    EXPECT_EQ(form.ItemCount(kChoice), 3);
    EXPECT_EQ(form.ItemText(kChoice, 1), "-140\u00B0");
    EXPECT_EQ(form.ItemData(kChoice, 2), 0xFFFF);  // zero-extended, not the error value
    EXPECT_EQ(form.ItemData(kChoice, 3), kFormError);
    EXPECT_EQ(form.ItemData(kChoice, -1), kFormError);
    EXPECT_TRUE(form.SetItemData(kChoice, 0, 7));
    EXPECT_EQ(form.ItemData(kChoice, 0), 7);

    EXPECT_TRUE(form.SetSelection(kChoice, 2));
    EXPECT_EQ(form.GetSelection(kChoice), 2);
    EXPECT_FALSE(form.SetSelection(kChoice, 3));  // past the end: refused, selection cleared
    EXPECT_EQ(form.GetSelection(kChoice), kFormError);
    EXPECT_TRUE(form.SetSelection(kChoice, 1));
    // Selecting kFormError is the accepted way to clear the selection and so returns true; an
    // index past the end clears it too but returns false.
    EXPECT_TRUE(form.SetSelection(kChoice, kFormError));
    EXPECT_EQ(form.GetSelection(kChoice), kFormError);

    // Deleting an item before the selection keeps the same item selected.
    form.SetSelection(kChoice, 2);
    EXPECT_TRUE(form.DeleteItem(kChoice, 0));
    // Deleting item 0 moved Default from index 2 to 1, and the selection moved with it. Deleting
    // the selected item itself leaves nothing selected; the selection does not pass to a
    // neighbour.
    EXPECT_EQ(form.GetSelection(kChoice), 1);
    EXPECT_EQ(form.ItemText(kChoice, 1), "Default");
    EXPECT_TRUE(form.DeleteItem(kChoice, 1));
    EXPECT_EQ(form.GetSelection(kChoice), kFormError);
    EXPECT_FALSE(form.DeleteItem(kChoice, 5));

    EXPECT_TRUE(form.SetSelection(kChoice, 0));
    EXPECT_TRUE(form.ClearItems(kChoice));
    EXPECT_EQ(form.ItemCount(kChoice), 0);
    EXPECT_EQ(form.GetSelection(kChoice), kFormError);
    EXPECT_EQ(form.ItemData(kChoice, 0), kFormError);  // an empty choice's item 0
}

TEST(Form, SliderRangePositionAndTicks) {
    Form form = SmallForm();
    EXPECT_EQ(form.Find(kSlider)->rangeMax, 100);  // a slider's range before any set-up
    EXPECT_TRUE(form.SetRange(kSlider, 0, 255));
    struct Case {
        int32_t set;
        int32_t expected;
    };
    // A position outside the range is pulled to the nearer end and still counts as set: 300
    // becomes 255 and -4 becomes 0.
    for (const Case& c : {Case{150, 150}, Case{300, 255}, Case{-4, 0}, Case{255, 255}}) {
        EXPECT_TRUE(form.SetPos(kSlider, c.set));
        EXPECT_EQ(form.GetPos(kSlider), c.expected) << c.set;
    }
    // Unlike a position, a tick outside the range is refused, not pulled in. Ticks are kept sorted
    // and without duplicates, so adding 150, 10, 150 leaves 10 and 150.
    EXPECT_FALSE(form.SetTick(kSlider, 256));
    EXPECT_TRUE(form.SetTick(kSlider, 150));
    EXPECT_TRUE(form.SetTick(kSlider, 10));
    EXPECT_TRUE(form.SetTick(kSlider, 150));
    EXPECT_EQ(form.Find(kSlider)->ticks, (std::vector<int32_t>{10, 150}));
    // Narrowing the range pulls the position in.
    EXPECT_TRUE(form.SetRange(kSlider, 0, 1));
    // The position was 255 after the last case above, so the new maximum of 1 pulls it to 1. A
    // minimum above the maximum, as in 5 to 4, is refused.
    EXPECT_EQ(form.GetPos(kSlider), 1);
    EXPECT_FALSE(form.SetRange(kSlider, 5, 4));
    EXPECT_TRUE(form.ClearTicks(kSlider));
    EXPECT_TRUE(form.Find(kSlider)->ticks.empty());
}

TEST(Form, ProgressBarStepsToTheEndOfItsRange) {
    Form form = SmallForm();
    ASSERT_TRUE(form.SetRange(kProgress, 0, 2));
    ASSERT_TRUE(form.SetStep(kProgress, 1));
    ASSERT_TRUE(form.SetPos(kProgress, 0));
    std::vector<int32_t> seen;
    // Four steps over a range of two: the position goes to 1, then 2, and then stays at the
    // maximum, with no wrap back to 0.
    for (int i = 0; i < 4; ++i) {
        form.StepIt(kProgress);
        seen.push_back(form.GetPos(kProgress));
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 2, 2}));
}

TEST(Form, CheckBoxTextAndStatusFlags) {
    Form form = SmallForm();
    EXPECT_TRUE(form.SetCheck(kCheck, true));
    EXPECT_TRUE(form.IsChecked(kCheck));
    EXPECT_TRUE(form.SetCheck(kCheck, false));
    EXPECT_FALSE(form.IsChecked(kCheck));
    EXPECT_TRUE(form.SetText(kLabel, "Idle Position"));
    EXPECT_EQ(form.GetText(kLabel), "Idle Position");
    EXPECT_TRUE(form.SetError(kLabel, true));
    EXPECT_TRUE(form.HasError(kLabel));
    // The template made this button hidden and disabled, so both calls have something to change;
    // enabling and showing are separate flags.
    EXPECT_TRUE(form.Enable(kShared, true));
    EXPECT_TRUE(form.Show(kShared, true));
    EXPECT_TRUE(form.IsEnabled(kShared));
    EXPECT_TRUE(form.IsVisible(kShared));
}

TEST(Form, MenuItemsLiveBesideControlsWithTheSameId) {
    Form form = SmallForm();
    EXPECT_TRUE(form.IsMenuItemChecked(kMenuOnly));
    EXPECT_FALSE(form.IsMenuItemChecked(kShared));
    EXPECT_TRUE(form.CheckMenuItem(kShared, true));
    EXPECT_TRUE(form.CheckMenuItem(kMenuOnly, false));
    EXPECT_TRUE(form.IsMenuItemChecked(kShared));
    EXPECT_FALSE(form.IsMenuItemChecked(kMenuOnly));
    EXPECT_TRUE(form.EnableMenuItem(kShared, false));
    EXPECT_FALSE(form.IsMenuItemEnabled(kShared));
    // The button of the same id is another thing.
    EXPECT_EQ(form.GetText(kShared), "Quit");
    EXPECT_EQ(form.FindMenuItem(kShared)->text, "E&xit");
    EXPECT_FALSE(form.IsEnabled(kShared));
    // The menu has no control named kMenuOnly, and the pop-up has no id to find it by.
    EXPECT_FALSE(form.Has(kMenuOnly));
    // Pop-ups carry kNoControlId, which does not name one item, so the lookup refuses it; the
    // pop-up is still counted among the menu's three entries.
    EXPECT_EQ(form.FindMenuItem(kNoControlId), nullptr);
    EXPECT_EQ(form.Menu().size(), 3u);
}

TEST(Form, NotifiesRealChangesWithTheControlId) {
    struct Case {
        const char* name;
        std::function<void(Form&)> act;
        std::vector<FormEvent> expected;
    };
    // Each row holds the exact events, in order, that the action must cause. A call that leaves
    // the value as it was, or that names a missing control, must cause none.
    const std::vector<Case> cases = {
        {"text", [](Form& f) { f.SetText(kLabel, "new"); }, {{kLabel, FormChange::Text}}},
        {"same text", [](Form& f) { f.SetText(kLabel, "label"); }, {}},
        {"enable", [](Form& f) { f.Enable(kLabel, false); }, {{kLabel, FormChange::Enabled}}},
        {"hide and show",
         [](Form& f) {
             f.Show(kLabel, false);
             f.Show(kLabel, true);
         },
         {{kLabel, FormChange::Visible}, {kLabel, FormChange::Visible}}},
        {"check", [](Form& f) { f.SetCheck(kCheck, true); }, {{kCheck, FormChange::Checked}}},
        {"error", [](Form& f) { f.SetError(kLabel, true); }, {{kLabel, FormChange::Error}}},
        {"item and selection",
         [](Form& f) {
             f.AddItem(kChoice, "a", 1);
             f.SetSelection(kChoice, 0);
         },
         {{kChoice, FormChange::Items}, {kChoice, FormChange::Selection}}},
        {"clear an empty list", [](Form& f) { f.ClearItems(kChoice); }, {}},
        {"slider",
         [](Form& f) {
             // The range must be widened first: this slider starts with a maximum of 100, so
             // position 150 would be pulled to 100 and tick 150 refused.
             f.SetRange(kSlider, 0, 255);
             f.SetPos(kSlider, 150);
             f.SetTick(kSlider, 150);
         },
         {{kSlider, FormChange::Range},
          {kSlider, FormChange::Position},
          {kSlider, FormChange::Ticks}}},
        {"menu check",
         [](Form& f) { f.CheckMenuItem(kShared, true); },
         {{kShared, FormChange::MenuChecked}}},
        {"menu enable",
         [](Form& f) { f.EnableMenuItem(kMenuOnly, false); },
         {{kMenuOnly, FormChange::MenuEnabled}}},
        {"caption",
         [](Form& f) { f.SetCaption("About x"); },
         {{kNoControlId, FormChange::Caption}}},
        {"missing control", [](Form& f) { f.SetText(kMissing, "x"); }, {}},
    };
    for (const Case& c : cases) {
        // A fresh form for each row keeps one action's changes out of the next, and subscribing
        // after the build keeps the set-up out of the record.
        Form form = SmallForm();
        std::vector<FormEvent> events;
        form.Subscribe([&](const FormEvent& e) { events.push_back(e); });
        c.act(form);
        EXPECT_EQ(events, c.expected) << c.name;
    }
}

TEST(Form, UnsubscribedViewHearsNothingMore) {
    Form form = SmallForm();
    int first = 0;
    int second = 0;
    // The token is what Unsubscribe needs later. The second subscriber ignores its own and stays
    // subscribed, so it hears both texts while the first hears one.
    int token = form.Subscribe([&](const FormEvent&) { ++first; });
    form.Subscribe([&](const FormEvent&) { ++second; });
    form.SetText(kLabel, "one");
    form.Unsubscribe(token);
    form.SetText(kLabel, "two");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

}  // namespace
}  // namespace zelvo
