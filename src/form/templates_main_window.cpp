/*
 * Assembles the main window's template from hand-placed visible controls, the tab strip, the set
 * page's controls and a few more unseen ones. MakeMainWindow appends them to one list in that
 * order, and the order matters: the merge leaves out page controls whose id is already in the
 * list. The window and the ids left out come from the same build, kept in one static that both
 * accessors read, so the two always match.
 */
#include <algorithm>

#include "form/camera_controls.h"
#include "form/parachute_controls.h"
#include "form/template_entries.h"
#include "form/templates.h"

namespace zelvo {

using namespace entries;

namespace {

// The tab strip and the set-page controls sit to the right of the client area, where the user
// never sees them; the page's own controls are placed below the strip's tabs.
constexpr int kTabLeft = 420;
constexpr int kTabTop = 0;
constexpr int kTabHeaderHeight = 14;

// The receiver's and the controller's picture and instructions lie on the same rectangles, and the
// controller's two start hidden. Code that switches between them has to show one pair and hide the
// other.
std::vector<ControlTemplate> VisibleControls() {
    return {
        GroupBox(kCh0ServoGroupId, "CH0 Servo Setup", Rect(5, 4, 157, 70)),
        Label(kLockPositionLabel, "Lock Position:", Rect(11, 20, 51, 8)),
        Choice(kLockPositionChoice, Rect(69, 19, 35, 77)),
        Button(kLockTestButtonId, "Test on CH0", Rect(106, 18, 50, 13)),
        Label(kUnlockPositionLabel, "Unlock Position:", Rect(11, 36, 51, 8)),
        Choice(kUnlockPositionChoice, Rect(69, 35, 35, 78)),
        Button(kUnlockTestButtonId, "Test on CH0", Rect(106, 34, 50, 13)),
        Label(kNoControlId, "Unlock Hold Time:", Rect(11, 53, 56, 9)),
        Choice(kHoldTimeChoice, Rect(69, 51, 35, 94)),
        Button(kTestSequenceButtonId, "Test Sequence", Rect(106, 50, 50, 13)),
        GroupBox(kCh1SetupGroupId, "CH1 Setup", Rect(5, 76, 157, 74)),
        Label(kNoControlId, "CH1 Mode:", Rect(11, 88, 35, 8)),
        Choice(kCh1ModeChoice, Rect(11, 97, 146, 77)),
        Label(kNoControlId, "Position #1:", Rect(11, 115, 40, 8)),
        Choice(kCh1Position1Choice, Rect(69, 113, 35, 78)),
        Button(kTiltPosition1TestButtonId, "Test on CH1", Rect(106, 112, 50, 13)),
        Label(kNoControlId, "Position #2:", Rect(11, 131, 40, 8)),
        Choice(kCh1Position2Choice, Rect(69, 129, 35, 78)),
        Button(kTiltPosition2TestButtonId, "Test on CH1", Rect(106, 128, 50, 13)),
        Button(kGetSettingsButtonId, "Get settings from Device", Rect(5, 154, 78, 14)),
        Button(kSaveSettingsButtonId, "Save settings to Device", Rect(84, 154, 78, 14)),
        Button(kResetToDefaultsButtonId, "Reset to Defaults", Rect(5, 169, 78, 14)),
        Button(kMenuExitId, "Quit", Rect(84, 169, 78, 14)),
        GroupBox(kWiringGroupId, "Wiring / Setup Instructions", Rect(168, 4, 244, 180)),
        Picture(kReceiverPictureId, kReceiverWiringBitmap, Rect(173, 14, 234, 105)),
        Picture(kControllerPictureId, kControllerWiringBitmap, Rect(173, 14, 234, 105),
                kStyleHidden),
        InstructionsEdit(kReceiverInstructionsId, Rect(173, 120, 235, 53)),
        InstructionsEdit(kControllerInstructionsId, Rect(173, 120, 235, 53), kStyleHidden),
        StatusText(kStatusLineId, "...", Rect(2, 188, 165, 10)),
        StatusText(kCh1TextId, "CH1", Rect(169, 188, 30, 10)),
        StatusText(kSerialNumberTextId, "", Rect(201, 188, 96, 10)),
        StatusText(kFirmwareVersionTextId, "Firmware version: ?", Rect(298, 188, 116, 10)),
    };
}

struct MainWindowBuild {
    DialogTemplate window;
    std::vector<uint16_t> droppedPageIds;
};

MainWindowBuild MakeMainWindow() {
    MainWindowBuild build;
    DialogTemplate& window = build.window;
    window.resourceId = kMainWindowTemplateId;
    // A printf pattern with three int fields, so the arguments it is formatted with must match
    // them in number and type.
    window.caption = "Zelvo Parachute - Remote for Drones Software (ver.%d.%d.%d)";
    window.width = 415;
    window.height = 199;
    window.fontName = kDialogFontName;
    window.fontPoints = 10;
    window.style = kDialogPopup | kDialogCaption | kDialogSystemMenu | kDialogMinimiseBox |
                   kDialogCentred | kDialogVisible;
    window.menuId = kMainMenuId;
    window.controls = VisibleControls();

    const DialogTemplate& page = SetPageTemplate();
    // The strip goes in before the merge, so its id counts as taken too. Its size follows the
    // page: one of 100 x 100 units gives a strip of 104 x 116, with room for the tabs above the
    // page's controls.
    window.controls.push_back(
        {kTabControlId, ControlKind::TabControl, "",
         Rect(kTabLeft, kTabTop, page.width + 4, page.height + kTabHeaderHeight + 2), kStyleTabStop,
         0});
    // The set-page controls under the tab strip; those the visible part already carries stay out.
    build.droppedPageIds =
        MergeSetPageControls(window.controls, page, kTabLeft, kTabTop + kTabHeaderHeight);

    // With a page 100 units high the strip ends at 116 and this is 120, a gap of 4 units. The rows
    // below are placed from it and so move along when the page's height changes.
    const int below = kTabTop + page.height + kTabHeaderHeight + 6;
    window.controls.push_back({kMessageListId, ControlKind::ListBox, "",
                               Rect(kTabLeft, below, 200, 60), kStyleVScroll | kStyleTabStop, 0});
    window.controls.push_back(
        CheckBox(kGetMessagesCheckBoxId, "Get Messages", Rect(kTabLeft + 204, below, 60, 10)));
    window.controls.push_back(
        Choice(kDefaultProfileChoiceId, Rect(kTabLeft + 204, below + 12, 40, 100)));
    window.controls.push_back(
        Button(kUpdateButtonId, "Update", Rect(kTabLeft + 204, below + 28, 50, 14)));
    window.controls.push_back(Label(kNoControlId, "Use arrow keys to fine tune servo sliders",
                                    Rect(kTabLeft, below + 64, 200, 8)));
    return build;
}

// Built at the first call rather than at program start, so it does not depend on the order in
// which other sources' statics are set up. The references the accessors hand out stay valid until
// the program ends.
const MainWindowBuild& MainWindowBuilt() {
    static const MainWindowBuild build = MakeMainWindow();
    return build;
}

}  // namespace

std::vector<uint16_t> MergeSetPageControls(std::vector<ControlTemplate>& controls,
                                           const DialogTemplate& page, int dx, int dy) {
    std::vector<uint16_t> dropped;
    // A copy, because the move below changes the rectangle while the page template has to stay as
    // it is.
    for (ControlTemplate control : page.controls) {
        // The list grows during the loop, so a second page control with the same id stays out as
        // well. Only ids are compared: once the list holds a row with kNoControlId, a page's rows
        // with that id are left out too.
        const bool present =
            std::any_of(controls.begin(), controls.end(),
                        [&](const ControlTemplate& other) { return other.id == control.id; });
        if (present) {
            dropped.push_back(control.id);
            continue;
        }
        // With the main window's offsets of 420 and 14, a control at (11, 20) on the page lands at
        // (431, 34).
        control.rect.x = static_cast<int16_t>(control.rect.x + dx);
        control.rect.y = static_cast<int16_t>(control.rect.y + dy);
        controls.push_back(control);
    }
    return dropped;
}

const DialogTemplate& MainWindowTemplate() {
    return MainWindowBuilt().window;
}

const std::vector<uint16_t>& MainWindowDroppedPageIds() {
    return MainWindowBuilt().droppedPageIds;
}

// Each call answers a Form of its own, while the window template behind it is built just once.
Form BuildMainWindowForm() {
    return BuildForm(MainWindowTemplate(), MainMenuTemplate());
}

}  // namespace zelvo
