/*
 * Describes the settings page as data: a child dialog with camera, shooting and LED controls in
 * the left column and the servo set-up in the right one. MakeSetPage fills in the page's
 * properties and its control list, and SetPageTemplate keeps the one result and hands out
 * references to it. Two sets of controls share the area under the camera box, and the hidden style
 * decides which of them is seen at first.
 */
#include "form/camera_controls.h"
#include "form/parachute_controls.h"
#include "form/template_entries.h"
#include "form/templates.h"

namespace zelvo {

using namespace entries;

namespace {

// Each rectangle is left, top, width and height in dialog units, counted from the page's corner
// and not from the group box around the control: the Tilt Servo box starts at 210 and its sliders
// at 216. Moving a box therefore means moving the controls inside it as well.
DialogTemplate MakeSetPage() {
    DialogTemplate page;
    page.resourceId = kSetPageTemplateId;
    // Two columns with 5 units around and between them: 5 + 200 + 5 + 195 + 5 = 410.
    page.width = 410;
    // The lowest group box ends at 180 + 98 = 278, which leaves 6 units below it.
    page.height = 284;
    page.fontName = kDialogFontName;
    // The layout's dialog units are measured with this font, so another size rescales the whole
    // page and not only its texts.
    page.fontPoints = 10;
    page.style = kDialogChild;
    // Rows of choices lie 16 units apart although their rectangles are about 100 high, so that
    // height says nothing about the space a row takes. The S.BUS entries lie on the
    // intervalometer's rows, CH #1 at (11, 180) just where Total Shots is, and start hidden; code
    // that shows one set has to hide the other. In the servo boxes a slider and the empty label
    // beside it share the low three hex digits of their ids, as 0x8711 and 0x0711 do. Sliders in
    // rows with test buttons are 110 wide instead of 130 to make room for them.
    page.controls = {
        // Camera.
        GroupBox(2302, "Camera", Rect(5, 4, 200, 160)),
        Choice(kDeviceChoice, Rect(11, 15, 188, 120)),
        Choice(kMethodChoice, Rect(11, 31, 92, 100)),
        Choice(kModeChoice, Rect(107, 31, 92, 100)),
        Choice(kProgramChoice, Rect(11, 47, 60, 100)),
        Choice(kHoldTimeChoice, Rect(75, 47, 60, 94)),
        Choice(kAvChoice, Rect(139, 47, 60, 100)),
        Choice(kIsoChoice, Rect(11, 63, 60, 100)),
        Choice(kFocusChoice, Rect(75, 63, 60, 100)),
        Choice(kWhiteBalanceChoice, Rect(139, 63, 60, 100)),
        Choice(kImageSizeChoice, Rect(11, 79, 60, 100)),
        Choice(kQualityChoice, Rect(75, 79, 60, 100)),
        Label(kZoomLabelId, "Zoom:", Rect(139, 81, 22, 8)),
        Choice(kZoomChoice, Rect(163, 79, 36, 100)),
        Slider(0x8009, Rect(139, 95, 60, 12)),
        CheckBox(kLiveviewBox, "Liveview on LCD (disables video out in Canon PS cameras)",
                 Rect(11, 110, 188, 10)),
        CheckBox(kLensOffBox,
                 "Lens and video off after 3 min idle until user involve (saves camera's battery)",
                 Rect(11, 120, 188, 10)),
        CheckBox(kOpenAtShootBox,
                 "Open lens only at shoot command (saves camera's battery during idle)",
                 Rect(11, 130, 188, 10)),
        CheckBox(kWaitEventBox,
                 "Wait Channel0 or button event before open lens (green LED blinks when waiting)",
                 Rect(11, 140, 188, 10)),
        CheckBox(kFullAutoBox,
                 "Full automatic shooting, ignores manual settings (lens opens only at shoot)",
                 Rect(11, 150, 188, 10)),

        // Intervalometer, or in its place the S.BUS channels (one shown at a time).
        GroupBox(kIntervalometerGroupId, "Intervalometer", Rect(5, 168, 200, 64)),
        Label(kTotalShotsLabelId, "Total Shots:", Rect(11, 180, 50, 8)),
        Choice(kTotalShotsChoice, Rect(65, 178, 60, 100)),
        Label(kIntervalLabelId, "Interval:", Rect(11, 196, 50, 8)),
        Choice(kIntervalChoice, Rect(65, 194, 60, 100)),
        Label(kDurationLabelId, "Duration:", Rect(11, 212, 50, 8)),
        Choice(kDurationChoice, Rect(65, 210, 60, 100)),
        Label(kSbusChannelLabelIds[0], "CH #1:", Rect(11, 180, 26, 8), kStyleHidden),
        Choice(0xC330, Rect(39, 178, 28, 100), kStyleHidden),
        Label(kSbusChannelLabelIds[1], "CH #2:", Rect(71, 180, 26, 8), kStyleHidden),
        Choice(0xE331, Rect(99, 178, 28, 100), kStyleHidden),
        Label(kSbusChannelLabelIds[2], "CH #3:", Rect(131, 180, 26, 8), kStyleHidden),
        Choice(0xC332, Rect(159, 178, 28, 100), kStyleHidden),
        Label(kSbusChannelLabelIds[3], "CH #4:", Rect(11, 196, 26, 8), kStyleHidden),
        Choice(0xE333, Rect(39, 194, 28, 100), kStyleHidden),
        Label(kSbusChannelLabelIds[4], "CH #5:", Rect(71, 196, 26, 8), kStyleHidden),
        Choice(0xC334, Rect(99, 194, 28, 100), kStyleHidden),
        Label(kSbusChannelLabelIds[5], "CH #6:", Rect(131, 196, 26, 8), kStyleHidden),

        // Shooting at each step, power and the profile's LED pattern.
        Choice(kShotsAtStepChoice, Rect(11, 238, 60, 100)),
        Choice(kFirstDelayChoice, Rect(75, 238, 60, 100)),
        Choice(kSecondDelayChoice, Rect(139, 238, 60, 100)),
        Choice(kCutoffVoltageChoice, Rect(11, 254, 60, 100)),
        Choice(kStartupDelayChoice, Rect(75, 254, 60, 100)),
        Label(kLedTextId, "LEDs:", Rect(139, 256, 22, 8)),
        Picture(kLedPictureIds[0], kDarkLedBitmap, Rect(163, 257, 6, 6)),
        Picture(kLedPictureIds[1], kDarkLedBitmap, Rect(171, 257, 6, 6)),
        Picture(kLedPictureIds[2], kDarkLedBitmap, Rect(179, 257, 6, 6)),
        Picture(kLedPictureIds[3], kDarkLedBitmap, Rect(187, 257, 6, 6)),

        // CH0 servo ('Finger' servo of the camera rig).
        GroupBox(kCh0ServoGroupId, "CH0 Servo Setup", Rect(210, 4, 195, 62)),
        Label(kLockPositionLabel, "Lock Position:", Rect(216, 18, 51, 8)),
        Choice(kLockPositionChoice, Rect(270, 16, 40, 100)),
        Button(kLockTestButtonId, "Test on CH0", Rect(314, 15, 50, 13)),
        Button(kResetToDefaultsButtonId, "Defaults", Rect(368, 15, 32, 13)),
        Label(kUnlockPositionLabel, "Unlock Position:", Rect(216, 34, 51, 8)),
        Choice(kUnlockPositionChoice, Rect(270, 32, 40, 100)),
        Button(kUnlockTestButtonId, "Test on CH0", Rect(314, 31, 50, 13)),
        Choice(kHalfPushPositionChoice, Rect(270, 48, 40, 100)),
        Button(kHalfPushTestButtonId, "Test on CH0", Rect(314, 47, 50, 13)),

        GroupBox(kCh1SetupGroupId, "CH1 Setup", Rect(210, 68, 195, 28)),
        Choice(kCh1ModeChoice, Rect(216, 79, 183, 100)),

        // Pan servo.
        GroupBox(8446, "Pan Servo", Rect(210, 98, 195, 80)),
        CheckBox(0x500D, "360\u00B0", Rect(216, 109, 40, 10)),
        Label(kPanStartHeadingId, "Starting Position", Rect(260, 110, 70, 8)),
        Slider(0x8721, Rect(216, 120, 130, 12)),
        Label(0x0721, "", Rect(350, 122, 50, 8)),
        Slider(0x8711, Rect(216, 134, 110, 12)),
        Label(0x0711, "", Rect(328, 136, 20, 8)),
        Button(kPanCh0TestButtonId, "CH0", Rect(350, 134, 24, 12)),
        Button(kPanCh2TestButtonId, "CH2", Rect(376, 134, 24, 12)),
        Slider(0x8712, Rect(216, 148, 130, 12)),
        Label(0x0712, "", Rect(350, 150, 50, 8)),
        Slider(0x8722, Rect(216, 162, 130, 12)),
        Label(0x0722, "", Rect(350, 164, 50, 8)),

        // Tilt servo.
        GroupBox(12542, "Tilt Servo", Rect(210, 180, 195, 98)),
        Slider(0x8713, Rect(216, 192, 110, 12)),
        Label(0x0713, "", Rect(328, 194, 20, 8)),
        Button(kTiltPosition1TestButtonId, "Test on CH1", Rect(350, 192, 50, 12)),
        Slider(0x8714, Rect(216, 206, 110, 12)),
        Label(0x0714, "", Rect(328, 208, 20, 8)),
        Button(kTiltPosition2TestButtonId, "Test on CH1", Rect(350, 206, 50, 12)),
        Slider(0x8715, Rect(216, 220, 110, 12)),
        Label(0x0715, "", Rect(328, 222, 20, 8)),
        Button(kTiltPosition3TestButtonId, "Test on CH1", Rect(350, 220, 50, 12)),
        Slider(0x8716, Rect(216, 234, 110, 12)),
        Label(0x0716, "", Rect(328, 236, 20, 8)),
        Button(kTiltPosition4TestButtonId, "Test on CH1", Rect(350, 234, 50, 12)),
        Slider(0x8717, Rect(216, 248, 110, 12)),
        Label(0x0717, "", Rect(328, 250, 20, 8)),
        Button(kTiltPosition5TestButtonId, "Test on CH1", Rect(350, 248, 50, 12)),
        Slider(0x8725, Rect(216, 262, 130, 12)),
        Label(0x0725, "", Rect(350, 264, 50, 8)),
    };
    return page;
}

}  // namespace

// The page lives until the program ends, so callers may keep the reference. It is const and
// shared, so whatever changes while the program runs has to be held elsewhere.
const DialogTemplate& SetPageTemplate() {
    // Built on the first call; the language makes concurrent first calls wait until it is
    // complete.
    static const DialogTemplate page = MakeSetPage();
    return page;
}

}  // namespace zelvo
