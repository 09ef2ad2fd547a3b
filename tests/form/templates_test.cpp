/*
 * Checks the fixed layouts of the main window, set page, about box, progress dialog and main menu
 * against values written out here, and the form built from the main window. Controls are looked up
 * by id, or by text where they have none, and a bounds check separates what the main window can
 * show from what it keeps outside. The main window also carries the set page's controls, so ids
 * could collide; the merge tests cover which page controls are left out and how the others are
 * moved.
 */
#include "form/templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zelvo {
namespace {

// Gives the first control with that id, or null. The pointer leads into the dialog's own list, so
// it is good only while that list lives and stays unchanged. Controls without an id share
// kNoControlId, so this can't tell them apart; FindText is for those.
const ControlTemplate* FindIn(const DialogTemplate& dialog, uint16_t id) {
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id == id) {
            return &control;
        }
    }
    return nullptr;
}

// Looks only at controls without an id, so a button that carries the same text under an id is
// passed over. The text has to match exactly, and the first match wins.
const ControlTemplate* FindText(const DialogTemplate& dialog, const std::string& text) {
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id == kNoControlId && control.text == text) {
            return &control;
        }
    }
    return nullptr;
}

// A drop-down list's rect includes its dropped list, which may reach past the dialog; only its
// closed field has to fit.
constexpr int kClosedChoiceHeight = 12;

// True only when the whole control fits; one that sticks out partly counts as outside. Touching
// the right or bottom edge is allowed. List 49172 at y 129 is 78 high and would end at 207, past
// the main window's 199, but with the closed height it ends at 141 and fits.
bool InsideClientArea(const ControlTemplate& control, int width, int height) {
    const DialogRect& r = control.rect;
    int h = control.kind == ControlKind::Choice ? kClosedChoiceHeight : r.height;
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + h <= height;
}

// One expected control. With kNoControlId as id, the text is what finds it, so it must then be
// unique among the window's controls without an id.
struct Row {
    uint16_t id;
    ControlKind kind;
    const char* text;
    DialogRect rect;
    uint32_t style;
};

// The styles are compared whole, not masked, so these sets must name every flag a control of that
// sort carries.
constexpr uint32_t kDropDown = kStyleVScroll | kStyleTabStop;
constexpr uint32_t kPush = kStyleTabStop;
constexpr uint32_t kStatus = kStyleSunken | kStyleCentred | kStyleNotify;
// Edits 55 and 54 lie at the same place with this style; 54 adds kStyleHidden, so one of the two
// shows at the start.
constexpr uint32_t kInstructions = kStyleMultiLine | kStyleReadOnly | kStyleVScroll;

// The window as the user sees it.
const std::vector<Row> kVisibleRows = {
    {6398, ControlKind::GroupBox, "CH0 Servo Setup", {5, 4, 157, 70}, 0},
    {1816, ControlKind::Static, "Lock Position:", {11, 20, 51, 8}, 0},
    {50968, ControlKind::Choice, "", {69, 19, 35, 77}, kDropDown},
    {16408, ControlKind::Button, "Test on CH0", {106, 18, 50, 13}, kPush},
    {1818, ControlKind::Static, "Unlock Position:", {11, 36, 51, 8}, 0},
    {50970, ControlKind::Choice, "", {69, 35, 35, 78}, kDropDown},
    {16410, ControlKind::Button, "Test on CH0", {106, 34, 50, 13}, kPush},
    {kNoControlId, ControlKind::Static, "Unlock Hold Time:", {11, 53, 56, 9}, 0},
    {49158, ControlKind::Choice, "", {69, 51, 35, 94}, kDropDown},
    {8, ControlKind::Button, "Test Sequence", {106, 50, 50, 13}, kPush},
    {10494, ControlKind::GroupBox, "CH1 Setup", {5, 76, 157, 74}, 0},
    {kNoControlId, ControlKind::Static, "CH1 Mode:", {11, 88, 35, 8}, 0},
    {49190, ControlKind::Choice, "", {11, 97, 146, 77}, kDropDown},
    {kNoControlId, ControlKind::Static, "Position #1:", {11, 115, 40, 8}, 0},
    {49171, ControlKind::Choice, "", {69, 113, 35, 78}, kDropDown},
    {16403, ControlKind::Button, "Test on CH1", {106, 112, 50, 13}, kPush},
    {kNoControlId, ControlKind::Static, "Position #2:", {11, 131, 40, 8}, 0},
    {49172, ControlKind::Choice, "", {69, 129, 35, 78}, kDropDown},
    {16404, ControlKind::Button, "Test on CH1", {106, 128, 50, 13}, kPush},
    {23291, ControlKind::Button, "Get settings from Device", {5, 154, 78, 14}, kPush},
    {21243, ControlKind::Button, "Save settings to Device", {84, 154, 78, 14}, kPush},
    {18458, ControlKind::Button, "Reset to Defaults", {5, 169, 78, 14}, kPush},
    {20987, ControlKind::Button, "Quit", {84, 169, 78, 14}, kPush},
    {254, ControlKind::GroupBox, "Wiring / Setup Instructions", {168, 4, 244, 180}, 0},
    {12400, ControlKind::Picture, "", {173, 14, 234, 105}, 0},
    {10352, ControlKind::Picture, "", {173, 14, 234, 105}, kStyleHidden},
    {55, ControlKind::Edit, "", {173, 120, 235, 53}, kInstructions},
    {54, ControlKind::Edit, "", {173, 120, 235, 53}, kInstructions | kStyleHidden},
    {9101, ControlKind::Static, "...", {2, 188, 165, 10}, kStatus},
    {81, ControlKind::Static, "CH1", {169, 188, 30, 10}, kStatus},
    {9103, ControlKind::Static, "", {201, 188, 96, 10}, kStatus},
    {9106, ControlKind::Static, "Firmware version: ?", {298, 188, 116, 10}, kStatus},
};

TEST(MainWindowTemplate, Frame) {
    const DialogTemplate& window = MainWindowTemplate();
    EXPECT_EQ(window.resourceId, 300);
    EXPECT_EQ(window.caption, "Zelvo Parachute - Remote for Drones Software (ver.%d.%d.%d)");
    EXPECT_EQ(window.width, 415);
    EXPECT_EQ(window.height, 199);
    EXPECT_EQ(window.fontName, "MS Sans Serif");
    EXPECT_EQ(window.fontPoints, 10);
    EXPECT_EQ(window.menuId, 10);
    EXPECT_EQ(window.style, kDialogPopup | kDialogCaption | kDialogSystemMenu | kDialogMinimiseBox |
                                kDialogCentred | kDialogVisible);
}

TEST(MainWindowTemplate, VisibleControlsExactlyAsLaidOut) {
    const DialogTemplate& window = MainWindowTemplate();
    // The rows are those inside the client area, and some start hidden, such as picture 10352 and
    // edit 54.
    for (const Row& row : kVisibleRows) {
        const ControlTemplate* control =
            row.id == kNoControlId ? FindText(window, row.text) : FindIn(window, row.id);
        ASSERT_NE(control, nullptr) << row.id << " " << row.text;
        EXPECT_EQ(control->kind, row.kind) << row.id;
        EXPECT_EQ(control->text, row.text) << row.id;
        EXPECT_EQ(control->rect, row.rect) << row.id;
        EXPECT_EQ(control->style, row.style) << row.id;
    }
    // Both ids are rows above, so the loop has already proved these lookups are not null.
    EXPECT_EQ(FindIn(window, 12400)->pictureId, 12400);
    EXPECT_EQ(FindIn(window, 10352)->pictureId, 10352);
    // Nothing else lies in the client area.
    size_t inside = std::count_if(
        window.controls.begin(), window.controls.end(),
        [&](const ControlTemplate& c) { return InsideClientArea(c, window.width, window.height); });
    // Every row was found with its exact rect, and each of those rects fits, so an equal count
    // leaves no room for another control inside, not even a second one with the same id.
    EXPECT_EQ(inside, kVisibleRows.size());
}

TEST(MainWindowTemplate, UnseenControlsLieOutsideTheClientArea) {
    const DialogTemplate& window = MainWindowTemplate();
    struct Unseen {
        uint16_t id;
        ControlKind kind;
        const char* text;
    };
    const Unseen unseen[] = {
        {400, ControlKind::TabControl, ""},
        {9301, ControlKind::ListBox, ""},
        {102, ControlKind::CheckBox, "Get Messages"},
        {49184, ControlKind::Choice, ""},
        {31227, ControlKind::Button, "Update"},
        {0xC000, ControlKind::Choice, ""},
        {0xC01E, ControlKind::Choice, ""},
        {0xC01F, ControlKind::Choice, ""},
        {0x8711, ControlKind::Slider, ""},
        {0x500D, ControlKind::CheckBox, "360\u00B0"},
        {2303, ControlKind::Static, "Starting Position"},
        {14590, ControlKind::GroupBox, "Intervalometer"},
        {112, ControlKind::Picture, ""},
        {53, ControlKind::Static, "LEDs:"},
    };
    for (const Unseen& u : unseen) {
        const ControlTemplate* control = FindIn(window, u.id);
        ASSERT_NE(control, nullptr) << u.id;
        EXPECT_EQ(control->kind, u.kind) << u.id;
        EXPECT_EQ(control->text, u.text) << u.id;
        EXPECT_FALSE(InsideClientArea(*control, window.width, window.height)) << u.id;
    }
    EXPECT_NE(FindText(window, "Use arrow keys to fine tune servo sliders"), nullptr);
    // Every control of a set page is on the main window too, under the same id.
    for (const ControlTemplate& control : SetPageTemplate().controls) {
        EXPECT_NE(FindIn(window, control.id), nullptr) << control.id;
    }
}

// The main window takes over every set-page control except those whose id its visible part already
// carries; those stay out of it.
TEST(MainWindowTemplate, LeavesOutThePageControlsItAlreadyCarries) {
    // The order counts, as the vectors are compared element by element. The hex ids are the
    // decimal ones of kVisibleRows: 0xC006 is 49158, the list beside Unlock Hold Time, and 0x481A
    // is 18458, Reset to Defaults.
    const std::vector<uint16_t> expected = {0xC006, 6398,   0x0718, 0xC718, 0x4018, 0x481A, 0x071A,
                                            0xC71A, 0x401A, 10494,  0xC026, 0x4013, 0x4014};
    EXPECT_EQ(MainWindowDroppedPageIds(), expected);
    // Each one left out is there once, as the visible control inside the client area.
    const DialogTemplate& window = MainWindowTemplate();
    for (uint16_t id : expected) {
        const ControlTemplate* control = FindIn(window, id);
        ASSERT_NE(control, nullptr) << id;
        // FindIn stops at the first match; that there is no second one is up to
        // TemplatesHaveUniqueIds.
        EXPECT_TRUE(InsideClientArea(*control, window.width, window.height)) << id;
    }
}

TEST(MergeSetPageControls, MovesTheNewControlsAndReportsTheOnesLeftOut) {
    std::vector<ControlTemplate> controls = {
        {1, ControlKind::Button, "kept", {1, 2, 3, 4}, kStyleNone, 0},
    };
    DialogTemplate page;
    page.controls = {
        {2, ControlKind::Static, "new", {10, 20, 5, 5}, kStyleNone, 0},
        {1, ControlKind::Static, "same id", {0, 0, 5, 5}, kStyleNone, 0},
        {2, ControlKind::Static, "again", {0, 0, 5, 5}, kStyleNone, 0},
        {3, ControlKind::Static, "other", {-4, 0, 5, 5}, kStyleNone, 0},
    };
    // The page is taken in order. Id 2 is new and goes in; id 1 is already in the list and is left
    // out; the second id 2 meets the one just added and is left out too; id 3 goes in. The result
    // holds the ids left out, in page order, so 1 comes before 2.
    EXPECT_EQ(MergeSetPageControls(controls, page, 100, 7), (std::vector<uint16_t>{1, 2}));
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(controls[0].text, "kept");
    EXPECT_EQ(controls[0].rect.x, 1);
    EXPECT_EQ(controls[1].text, "new");
    EXPECT_EQ(controls[1].rect.x, 110);
    EXPECT_EQ(controls[1].rect.y, 27);
    EXPECT_EQ(controls[2].text, "other");
    // A negative page position is shifted like any other: -4 + 100 is 96.
    EXPECT_EQ(controls[2].rect.x, 96);
    EXPECT_EQ(controls[2].rect.y, 7);
}

TEST(TemplatesHaveUniqueIds, EveryDialog) {
    for (const DialogTemplate* dialog : {&MainWindowTemplate(), &SetPageTemplate(),
                                         &AboutBoxTemplate(), &ProgressDialogTemplate()}) {
        std::set<uint16_t> seen;
        for (const ControlTemplate& control : dialog->controls) {
            // Controls without an id share kNoControlId, so it may repeat.
            if (control.id != kNoControlId) {
                EXPECT_TRUE(seen.insert(control.id).second)
                    << dialog->resourceId << " repeats " << control.id;
            }
        }
    }
}

TEST(SetPageTemplate, CarriesEverySettingsControlAndFixedControl) {
    const DialogTemplate& page = SetPageTemplate();
    EXPECT_EQ(page.resourceId, 302);
    // Masked, so the page's other style flags are left open, unlike the main window's.
    EXPECT_EQ(page.style & kDialogChild, kDialogChild);
    struct Kind {
        ControlKind kind;
        std::vector<uint16_t> ids;
    };
    // The kind is that of the control on the page, which can differ from what the code's top bits
    // decode to: 0x4811 is a Button here, while DecodeSettingCode gives CheckBox for it.
    const std::vector<Kind> kinds = {
        {ControlKind::Static, {0x0711, 0x0712, 0x0713, 0x0714, 0x0715, 0x0716, 0x0717, 0x0721,
                               0x0722, 0x0725, 0x0718, 0x071A, 9,      10,     11,     12,
                               48,     2097,   50,     2099,   52,     2101,   2303,   53}},
        {ControlKind::CheckBox, {0x500D, 0x580D, 0x600D, 0x680D, 0x700D, 0x780D}},
        {ControlKind::Button,
         {0x4011, 0x4013, 0x4014, 0x4015, 0x4016, 0x4017, 0x4018, 0x4019, 0x401A, 0x4811, 0x481A}},
        {ControlKind::Slider,
         {0x8009, 0x8711, 0x8712, 0x8713, 0x8714, 0x8715, 0x8716, 0x8717, 0x8721, 0x8722, 0x8725}},
        {ControlKind::Choice,
         {0xC000, 0xC001, 0xC002, 0xC004, 0xC005, 0xC006, 0xC007, 0xC009, 0xC00A, 0xC00B,
          0xC00C, 0xC00E, 0xC00F, 0xC010, 0xC019, 0xC01B, 0xC01C, 0xC01D, 0xC01E, 0xC01F,
          0xC026, 0xC108, 0xC330, 0xE331, 0xC332, 0xE333, 0xC334, 0xC718, 0xC71A}},
        {ControlKind::GroupBox, {6398, 14590}},
        {ControlKind::Picture, {112, 2160, 4208, 6256}},
    };
    for (const Kind& k : kinds) {
        for (uint16_t id : k.ids) {
            const ControlTemplate* control = FindIn(page, id);
            ASSERT_NE(control, nullptr) << id;
            EXPECT_EQ(control->kind, k.kind) << id;
            // Measured against the page's own size, not the main window's, where the same id may
            // lie outside, as slider 0x8711 does.
            EXPECT_TRUE(InsideClientArea(*control, page.width, page.height)) << id;
        }
    }
    // The main window's own choices, and the sixth S.BUS channel, have no control on a page.
    for (uint16_t id : {0xC013, 0xC014, 0xC020, 0xE335}) {
        // 0xC013, 0xC014 and 0xC020 are 49171, 49172 and 49184, which the main window does carry.
        EXPECT_EQ(FindIn(page, id), nullptr) << id;
    }
    // The ids read from here on are in the lists above, where a missing one would have ended the
    // test.
    EXPECT_EQ(FindIn(page, 0x0718)->text, "Lock Position:");
    EXPECT_EQ(FindIn(page, 0x071A)->text, "Unlock Position:");
    EXPECT_EQ(FindIn(page, 6398)->text, "CH0 Servo Setup");
    // The intervalometer shows first; the S.BUS channels take its place when chosen.
    EXPECT_EQ(FindIn(page, 0xC330)->style & kStyleHidden, kStyleHidden);
    EXPECT_EQ(FindIn(page, 0xC00A)->style & kStyleHidden, 0u);
}

TEST(AboutBoxTemplate, Contents) {
    const DialogTemplate& box = AboutBoxTemplate();
    EXPECT_EQ(box.resourceId, 301);
    EXPECT_EQ(box.width, 221);
    EXPECT_EQ(box.height, 112);
    EXPECT_EQ(box.fontName, "MS Sans Serif");
    EXPECT_EQ(box.fontPoints, 8);
    EXPECT_EQ(box.style & kDialogSystemMenu, 0u);
    ASSERT_EQ(box.controls.size(), 3u);
    EXPECT_EQ(box.controls[0].id, 11);
    EXPECT_EQ(box.controls[0].text, "Configuration Software\nVersion x.x");
    EXPECT_EQ(box.controls[0].rect, (DialogRect{61, 9, 102, 39}));
    EXPECT_EQ(box.controls[1].id, kNoControlId);
    // Searching back from position 0 can only match at the start, so this checks the opening of
    // the text and leaves the rest open.
    EXPECT_EQ(box.controls[1].text.rfind("\nZelvo Paramotors\n\n", 0), 0u);
    EXPECT_EQ(box.controls[1].rect, (DialogRect{51, 44, 119, 36}));
    EXPECT_EQ(box.controls[2].id, 1);
    EXPECT_EQ(box.controls[2].text, "Ok");
    EXPECT_EQ(box.controls[2].rect, (DialogRect{92, 87, 32, 14}));
    EXPECT_NE(box.controls[2].style & kStyleDefaultButton, 0u);
}

TEST(ProgressDialogTemplate, Contents) {
    const DialogTemplate& dialog = ProgressDialogTemplate();
    EXPECT_EQ(dialog.resourceId, 10000);
    EXPECT_EQ(dialog.caption, "USB Flash Upgrade");
    EXPECT_EQ(dialog.width, 148);
    EXPECT_EQ(dialog.height, 48);
    EXPECT_EQ(dialog.fontPoints, 8);
    EXPECT_NE(dialog.style & kDialogTopmost, 0u);
    ASSERT_EQ(dialog.controls.size(), 2u);
    EXPECT_EQ(dialog.controls[0].id, 13);
    EXPECT_EQ(dialog.controls[0].text, "0");
    EXPECT_NE(dialog.controls[0].style & kStyleCentred, 0u);
    EXPECT_EQ(dialog.controls[1].id, 101);
    EXPECT_EQ(dialog.controls[1].kind, ControlKind::ProgressBar);
}

TEST(MainMenuTemplate, ItemsInOrderWithTheirChecks) {
    const MenuTemplate& menu = MainMenuTemplate();
    EXPECT_EQ(menu.resourceId, 10);
    // The menu is a flat list in which depth gives the nesting: an entry belongs to the nearest
    // one before it that is one level up. Milliseconds at depth 2 sits in Servo Units at 1, which
    // sits in Tools at 0. Popups carry kNoControlId. The two unit items have setting codes as ids:
    // 24692 is 0x6074 and 24948 is 0x6174, both slot 116.
    const std::vector<MenuEntryTemplate> expected = {
        {kNoControlId, "&File", 0, true, false},
        {16635, "&Open", 1, false, false},
        {18683, "&Save Set to file", 1, false, false},
        {20987, "E&xit", 1, false, false},
        {kNoControlId, "&Tools", 0, true, false},
        {17147, "&Update Firmware", 1, false, false},
        {25339, "Total Clear/Reset", 1, false, false},
        {25851, "Clear Binding", 1, false, false},
        {26107, "Restore Backup...", 1, false, false},
        {26363, "Choose Board...", 1, false, false},
        {17403, "Restart Device", 1, false, false},
        {kNoControlId, "Servo Units...", 1, true, false},
        {24692, "Milliseconds", 2, false, false},
        {24948, "Degrees, Gear ratio 1:1", 2, false, true},
        {kNoControlId, "\b&Help", 0, true, false},
        {6, "&About", 1, false, false},
    };
    ASSERT_EQ(menu.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(menu.entries[i].id, expected[i].id) << i;
        EXPECT_EQ(menu.entries[i].text, expected[i].text) << i;
        EXPECT_EQ(menu.entries[i].depth, expected[i].depth) << i;
        EXPECT_EQ(menu.entries[i].popup, expected[i].popup) << i;
        EXPECT_EQ(menu.entries[i].checked, expected[i].checked) << i;
    }
}

TEST(BuildMainWindowForm, ControlsInTheirStartStateAndTheMenuBeside) {
    Form form = BuildMainWindowForm();
    EXPECT_EQ(form.TemplateId(), 300);
    EXPECT_EQ(form.Controls().size(), MainWindowTemplate().controls.size());
    EXPECT_TRUE(form.IsVisible(12400));
    // Picture 10352 shares its rect with 12400, so only one of the two may start visible.
    EXPECT_FALSE(form.IsVisible(10352));
    EXPECT_FALSE(form.IsVisible(54));
    EXPECT_EQ(form.GetText(9106), "Firmware version: ?");
    EXPECT_TRUE(form.IsMenuItemChecked(24948));
    EXPECT_FALSE(form.IsMenuItemChecked(24692));
    // The Quit button and the menu item share id 20987, so the form has to keep them apart: Find
    // answers the button and FindMenuItem the menu entry.
    EXPECT_EQ(form.Find(20987)->kind, ControlKind::Button);
    EXPECT_EQ(form.FindMenuItem(20987)->text, "E&xit");
}

}  // namespace
}  // namespace zelvo
