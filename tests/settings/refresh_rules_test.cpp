/*
 * Checks how the settings controls react when a slot is refreshed: which choices show which text,
 * and which controls become enabled, visible or relabelled. A test reaches the rules by loading a
 * whole record, by acting as the user on a control, or by writing slots and calling RefreshSetting
 * directly. The rules depend on one another through the slots, mainly device in slot 0, method in
 * slot 2 and mode in slot 5, and the order of refreshes matters because a later rule can override
 * an earlier one. Each case builds its own SettingsForms, so no control state leaks between cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "form/templates.h"
#include "settings/choice_lists.h"
#include "settings/profile_sets.h"
#include "settings/settings_forms_fixture.h"

namespace zelvo {
namespace {

using test::RecordBuilder;
using test::SettingsForms;

// The low byte of a setting control's id is its slot number: 0xC718 ends in 0x18, which is slot
// 24, the lock position. The high byte tells apart controls that belong to one slot, such as the
// choice 0xC718, the label 0x0718 and the test button 0x4018.
constexpr uint16_t kDeviceChoice = 0xC000;
constexpr uint16_t kMethodChoice = 0xC002;
constexpr uint16_t kModeChoice = 0xC005;
constexpr uint16_t kLockChoice = 0xC718;
constexpr uint16_t kUnlockChoice = 0xC71A;
constexpr uint16_t kTvChoice = 0xC006;
constexpr uint16_t kAvChoice = 0xC007;
constexpr uint16_t kIsoChoice = 0xC108;
constexpr uint16_t kPanStepsSlider = 0x8722;
constexpr uint16_t kPanStartHeading = 2303;
constexpr uint16_t kIntervalometerGroup = 0x38FE;

// Goes through the real load path, so every refresh rule runs in load order against the fixture's
// forms. The result is false when the record or set index is rejected, which is why callers assert
// on it before looking at a control.
bool Load(SettingsForms& forms, int set, const RecordBuilder& record) {
    return LoadProfileSet(forms.bank, record.Bytes(), set, forms.controls);
}

// A loaded value the choice's list lacks is kept and shown raw, never replaced by the first entry.
TEST(RefreshSetting, ChoicesKeepALoadedValueTheirListLacks) {
    // The device and method columns are what the record holds; slot0 and slot2 are what the bank
    // must hold afterwards. They differ just for set index 0, where the load forces both values.
    struct Case {
        int set;
        int16_t device;
        uint16_t method;
        uint16_t slot0;
        uint16_t slot2;
        const char* deviceText;
        const char* methodText;  // nullptr: the device offers no methods
    };
    const Case cases[] = {
        // "USB/PTP" is not among the servo-only device's methods.
        {1, -3, 1, 0xFFFD, 1, "Any (Uses servo control only)", "0x0001"},
        {1, -3, 9, 0xFFFD, 9, "Any (Uses servo control only)", "Servo:CH3"},
        {3, 2356, 9, 2356, 9, "Nikon DSLR (SD Card)", "Servo:CH3"},
        {3, 2356, 15, 2356, 15, "Nikon DSLR (SD Card)", "0x000F"},
        // An unknown device is kept; it offers no methods, and the method is kept as well.
        {4, 1234, 3, 1234, 3, "0x04D2", nullptr},
        // Set #1 is forced to the servo-only device and "Servo:CH2".
        {0, 2356, 1, 0xFFFD, 3, "Any (Uses servo control only)", "Servo:CH2"},
    };
    for (const Case& c : cases) {
        SettingsForms forms;
        ASSERT_TRUE(Load(forms, c.set, RecordBuilder(c.device, c.method, 104)));
        EXPECT_EQ(forms.bank.slots[c.set][0], c.slot0) << c.device << "/" << c.method;
        EXPECT_EQ(forms.bank.slots[c.set][2], c.slot2) << c.device << "/" << c.method;
        // A value with a list entry shows that entry's text. One without shows as four hex digits,
        // so method 15 reads 0x000F and device 1234 reads 0x04D2.
        EXPECT_EQ(forms.SelectedText(c.set, kDeviceChoice), c.deviceText);
        if (c.methodText != nullptr) {
            EXPECT_EQ(forms.SelectedText(c.set, kMethodChoice), c.methodText);
        } else {
            // With no methods on offer there is no selected text to read, so the empty list itself
            // is the check. Slot 2 still keeps the 3.
            EXPECT_EQ(forms.Page(c.set).ItemCount(kMethodChoice), 0);
        }
    }
}

TEST(RefreshSetting, SetOneAlwaysShowsTheParachuteProfile) {
    SettingsForms forms;
    // Each of the three leading values differs from the forced profile of device -3, method 3 and
    // mode 104, so any one that slipped through would show. Lock and unlock are not forced and
    // must survive.
    ASSERT_TRUE(Load(
        forms, 0,
        RecordBuilder(2356, 1, 96).Word(test::kLockOffset, 150).Word(test::kUnlockOffset, 200)));
    Form& main = forms.Main();
    EXPECT_EQ(forms.SelectedText(0, kDeviceChoice), "Any (Uses servo control only)");
    EXPECT_EQ(forms.SelectedText(0, kMethodChoice), "Servo:CH2");
    EXPECT_EQ(main.ItemData(kModeChoice, main.GetSelection(kModeChoice)), 104);
    EXPECT_EQ(forms.bank.slots[0][5], 104);
    // Not the S.BUS layout that mode 96 would show.
    EXPECT_EQ(main.GetText(kIntervalometerGroup), "Intervalometer");
    // Servo positions are stored with 150 as the centre: 150 shows as 0 degrees and 200 as 50
    // degrees.
    EXPECT_EQ(forms.SelectedText(0, kLockChoice), "0\u00B0");
    EXPECT_EQ(forms.SelectedText(0, kUnlockChoice), "50\u00B0");
    // The forced servo method is what leaves these enabled. Under the record's own USB/PTP method
    // the Tv choice would be disabled.
    for (uint16_t id :
         {kLockChoice, kUnlockChoice, kTvChoice, uint16_t{0x4018}, uint16_t{0x401A}}) {
        EXPECT_TRUE(main.IsEnabled(id)) << id;
    }
}

// The program number is turned into an exposure state before the controls are set. For devices
// 2356 and 2358 the numbers 2 and 4 trade places, so program 4 gives state 2 and enables ISO,
// while on device 16386 program 2 does that. The state is 0 unless the method is USB/PTP.
TEST(RefreshSetting, ProgramStateSwapsShutterAndProgramForTheNikonDslrs) {
    struct Case {
        int16_t device;
        uint16_t method;
        uint16_t program;
        bool av;
        bool iso;  // enabled by the exposure states 2, 3 and 255 only
    };
    const Case cases[] = {
        {2356, 1, 2, false, false},   // state 4
        {2356, 1, 4, false, true},    // state 2
        {2358, 1, 2, false, false},   // state 4
        {2356, 1, 3, true, true},     // state 3, no swap
        {16386, 1, 2, false, true},   // other cameras keep their numbers
        {16386, 1, 4, false, false},  // state 4
        {16386, 1, 255, true, true},  // both exposure choices
        {2356, 2, 3, false, false},   // not USB/PTP: state 0
    };
    for (const Case& c : cases) {
        SettingsForms forms;
        ASSERT_TRUE(Load(forms, 1, RecordBuilder(c.device, c.method, 104)));
        Form& page = forms.Page(1);
        // Av starts opposite to the expected result, so the rule has to act in every case. ISO
        // starts disabled, so an expected true proves that the rule enabled it.
        page.Enable(kAvChoice, !c.av);
        page.Enable(kIsoChoice, false);
        ASSERT_TRUE(forms.Choose(1, 0xC001, c.program)) << c.device << "/" << c.program;
        // The swap is used for evaluating the rule and never reaches the bank: the slot keeps the
        // number the user chose.
        EXPECT_EQ(forms.bank.slots[1][1], c.program);
        EXPECT_EQ(page.IsEnabled(kAvChoice), c.av) << c.device << "/" << c.program;
        EXPECT_EQ(page.IsEnabled(kIsoChoice), c.iso) << c.device << "/" << c.program;
        // The method rule that follows on the same choice takes Tv away from every method that
        // does not drive a servo.
        EXPECT_FALSE(page.IsEnabled(kTvChoice));
    }
}

TEST(RefreshSetting, PanStartHeadingAndStepsSliderFollowTheFullTurnBit) {
    struct Case {
        uint16_t mode;
        bool fullTurn;
        const char* heading;
        bool stepsEnabled;
    };
    const Case cases[] = {
        {20, true, "Idle Position", false},
        {20, false, "Starting Position", true},
        {104, true, "Idle Position", false},
        {104, false, "Starting Position", true},
        // The pan/tilt radio modes keep what the mode rules gave the slider.
        {11, true, "Idle Position", true},
        {38, true, "Idle Position", true},
        {29, true, "Idle Position", true},
        {82, false, "Starting Position", false},
    };
    for (const Case& c : cases) {
        SettingsForms forms;
        // The loaded bit gives the heading; the slider follows the mode, refreshed after it.
        const uint8_t flags = c.fullTurn ? 0x04 : 0x00;
        ASSERT_TRUE(
            Load(forms, 1, RecordBuilder(-3, 3, c.mode).Byte(test::kOptionFlagsOffset, flags)));
        Form& page = forms.Page(1);
        EXPECT_EQ(page.GetText(kPanStartHeading), c.heading) << c.mode;

        // The user sets the "360°" box as the record had it.
        page.SetCheck(0x500D, c.fullTurn);
        ASSERT_TRUE(forms.controls.HandleSettingCommand(1, forms.bank.slots[1], 0x500D));
        EXPECT_EQ(forms.bank.slots[1][13], flags) << c.mode;
        EXPECT_EQ(page.GetText(kPanStartHeading), c.heading) << c.mode;
        EXPECT_EQ(page.IsEnabled(kPanStepsSlider), c.stepsEnabled) << c.mode << c.fullTurn;
        EXPECT_EQ(page.IsEnabled(0x0722), c.stepsEnabled) << c.mode << c.fullTurn;
    }
}

// The method decides between the two layouts while the mode stays at 65. Methods 15, 16, 41 and
// 104 get the LANC list, method 3 drives a servo, and method 2 does neither and so loses its test
// buttons.
TEST(RefreshSetting, LancModeRefillsLockAndUnlockForLancMethods) {
    struct Case {
        uint16_t method;
        bool lanc;
        bool testButtons;
    };
    for (const Case& c : {Case{15, true, true}, Case{16, true, true}, Case{104, true, true},
                          Case{41, true, true}, Case{3, false, true}, Case{2, false, false}}) {
        SettingsForms forms;
        Form& page = forms.Page(1);
        // No record is loaded here, so the lists must be filled by hand. Otherwise the servo
        // methods would have no 41 entries to keep.
        FillFixedChoices(page);
        // Makes sure the box starts clear, so that finding it checked at the end is the work of
        // the refresh.
        ASSERT_FALSE(forms.Main().IsChecked(kGetMessagesCheckBoxId));
        SettingSlots& slots = forms.bank.slots[1];
        // Both slots must be set before the refresh, because the mode rules read the method to
        // pick the list.
        slots[2] = c.method;
        slots[5] = 65;
        forms.controls.RefreshSetting(1, slots, 5, kRefreshLabels);
        for (uint16_t code : {kLockChoice, kUnlockChoice}) {
            EXPECT_EQ(page.ItemCount(code), c.lanc ? 769 : 41) << c.method;
            EXPECT_EQ(page.ItemText(code, 1), c.lanc ? "0x1800" : "-140\u00B0") << c.method;
        }
        EXPECT_EQ(page.GetText(0x18FE), c.lanc ? "CH2: LANC Cmd" : "CH0 Servo Setup");
        EXPECT_EQ(page.GetText(0x0718), c.lanc ? "At 70%:" : "Lock Position:");
        EXPECT_EQ(page.GetText(0x071A), c.lanc ? "At 30%:" : "Unlock Position:");
        // The mode's choice is refreshed right after the mode rules, and its method rule enables
        // the CH0 test buttons again for every method that drives a servo or a LANC camera.
        EXPECT_EQ(page.IsEnabled(0x4018), c.testButtons) << c.method;
        EXPECT_EQ(page.IsEnabled(0x401A), c.testButtons) << c.method;
        // Mode 65 wants the board's messages whatever the method.
        EXPECT_EQ(forms.deviceMessagesRequests, 1) << c.method;
        EXPECT_TRUE(forms.Main().IsChecked(kGetMessagesCheckBoxId));
    }
}

TEST(RefreshSetting, LancListKeepsALoadedServoPositionItLacks) {
    SettingsForms forms;
    // Method 15 with mode 65 makes the load refill both lists with LANC commands. The lock word
    // holds a servo position and the unlock word a LANC command, so one load covers a value
    // foreign to the new list next to one of the list's own kind.
    ASSERT_TRUE(Load(forms, 2,
                     RecordBuilder(8786, 15, 65)
                         .Word(test::kLockOffset, 150)
                         .Word(test::kUnlockOffset, 0x1805)));
    // 150 is no LANC command: kept, and shown raw.
    EXPECT_EQ(forms.bank.slots[2][24], 150);
    EXPECT_EQ(forms.SelectedText(2, kLockChoice), "0x0096");
    EXPECT_EQ(forms.bank.slots[2][26], 0x1805);
    EXPECT_EQ(forms.SelectedText(2, kUnlockChoice), "0x1805");
}

// Neighbouring modes differ in single controls. Mode 82 has pan and tilt like mode 11 but lacks
// the steps slider and the last tilt control; mode 110 has the interval like mode 16 but not the
// total shots; modes 31 and 99 differ only in asking for the board's messages.
TEST(RefreshSetting, ControlModeRulesEnableWhatTheModeDrives) {
    struct Case {
        uint16_t mode;
        bool pan;         // 0x8711
        bool panSteps;    // 0x8722
        bool tilt;        // 0x8713
        bool lastTilt;    // 0x8717
        bool interval;    // 0xC00B
        bool totalShots;  // 0xC00A
        bool messagesOn;
    };
    const Case cases[] = {
        {104, false, false, false, false, false, false, false},
        {20, true, true, false, false, false, true, false},
        {11, true, true, true, true, false, true, false},
        {82, true, false, true, false, false, false, false},
        {16, false, false, false, false, true, true, false},
        {31, false, false, false, true, false, false, true},
        {99, false, false, false, true, false, false, false},
        {110, false, false, false, false, true, false, false},
        {1, false, false, false, false, false, false, true},
        {64, false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SettingsForms forms;
        Form& page = forms.Page(3);
        SettingSlots& slots = forms.bank.slots[3];
        slots[5] = c.mode;
        forms.controls.RefreshSetting(3, slots, 5, kRefreshLabels);
        EXPECT_EQ(page.IsEnabled(0x8711), c.pan) << c.mode;
        // The label shares the slot, low byte 0x11, and must follow its slider.
        EXPECT_EQ(page.IsEnabled(0x0711), c.pan) << c.mode;
        EXPECT_EQ(page.IsEnabled(0x8722), c.panSteps) << c.mode;
        EXPECT_EQ(page.IsEnabled(0x8713), c.tilt) << c.mode;
        EXPECT_EQ(page.IsEnabled(0x8717), c.lastTilt) << c.mode;
        EXPECT_EQ(page.IsEnabled(0xC00B), c.interval) << c.mode;
        EXPECT_EQ(page.IsEnabled(0xC00A), c.totalShots) << c.mode;
        // Counts the requests, so asking twice during one refresh fails as well as not asking.
        EXPECT_EQ(forms.deviceMessagesRequests, c.messagesOn ? 1 : 0) << c.mode;
    }
}

// The method decides most of these controls. The two rows for method 3 show where the mode
// matters: going from 104 to 110 enables 0x680D and leaves the other three disabled.
TEST(RefreshSetting, OptionFlagRulesFollowTheControlMethod) {
    struct Case {
        uint16_t method;
        uint16_t mode;
        bool liveview;     // 0x580D
        bool lensOff;      // 0x600D
        bool openAtShoot;  // 0x680D
        bool focus;        // 0xC004
    };
    const Case cases[] = {
        {1, 104, true, true, true, true},    {3, 104, false, false, false, false},
        {25, 104, true, false, true, true},  {15, 104, false, false, false, true},
        {3, 110, false, false, true, false},
    };
    for (const Case& c : cases) {
        SettingsForms forms;
        Form& page = forms.Page(1);
        // Each control starts in the state opposite to the expected one.
        page.Enable(0x580D, !c.liveview);
        page.Enable(0x600D, !c.lensOff);
        page.Enable(0x680D, !c.openAtShoot);
        page.Enable(0xC004, !c.focus);
        SettingSlots& slots = forms.bank.slots[1];
        slots[2] = c.method;
        slots[5] = c.mode;
        forms.controls.RefreshSetting(1, slots, 13, kRefreshCheckBoxes);
        EXPECT_EQ(page.IsEnabled(0x580D), c.liveview) << c.method << "/" << c.mode;
        EXPECT_EQ(page.IsEnabled(0x600D), c.lensOff) << c.method << "/" << c.mode;
        EXPECT_EQ(page.IsEnabled(0x680D), c.openAtShoot) << c.method << "/" << c.mode;
        EXPECT_EQ(page.IsEnabled(0xC004), c.focus) << c.method << "/" << c.mode;
    }
}

TEST(RefreshSetting, SbusLayoutForModeNinetySixAndChannelValuesSurvive) {
    for (uint8_t channel : {0, 5, 15}) {
        SettingsForms forms;
        // Two channel values share one byte. The low nibble goes to slot 52 and the 7 in the high
        // nibble to slot 53, so channel 5 is stored as 0x75. The tested channels include both ends
        // of the nibble, 0 and 15.
        const auto byte = static_cast<uint8_t>(channel | 0x70);
        ASSERT_TRUE(Load(forms, 1, RecordBuilder(-3, 3, 96).Byte(test::kSbus56Offset, byte)));
        Form& page = forms.Page(1);
        EXPECT_EQ(page.GetText(kIntervalometerGroup), "S.BUS Channel Settings");
        // The small ids are the labels of the same slots: 2097 is 0x0831, which ends in 0x31 like
        // the choice 0xE331. Labels and choices have to be shown and hidden together.
        for (uint16_t id : {0xC330, 0xE331, 0xC332, 0xE333, 0xC334, 48, 2097, 50, 2099, 52, 2101}) {
            EXPECT_TRUE(page.IsVisible(id)) << id;
        }
        for (uint16_t id : {0xC00A, 0xC00B, 0xC00C, 10, 11, 12}) {
            EXPECT_FALSE(page.IsVisible(id)) << id;
        }
        EXPECT_EQ(forms.bank.slots[1][52], channel);
        EXPECT_EQ(forms.bank.slots[1][53], 7);
        // Channel 0 shows as a dash, but the bank still holds 0 and packs it as 0.
        EXPECT_EQ(forms.SelectedText(1, 0xC334), channel == 0 ? "-" : std::to_string(channel));
        // Set index 1 starts at byte 80 of the packed output, so the fixture's default board must
        // be one that takes several sets.
        EXPECT_EQ(PackProfileSets(forms.bank, forms.board)[80 + test::kSbus56Offset], byte);

        // Another mode brings the intervalometer back.
        ASSERT_TRUE(forms.Choose(1, kModeChoice, 104));
        EXPECT_EQ(page.GetText(kIntervalometerGroup), "Intervalometer");
        EXPECT_TRUE(page.IsVisible(0xC00B));
        EXPECT_FALSE(page.IsVisible(0xC334));
    }
}

// The board type, not the record, decides whether the voltage can be set.
TEST(RefreshSetting, CutoffVoltageSettableOnBoardsThatMeasureIt) {
    struct Case {
        char type;
        bool enabled;
    };
    for (const Case& c :
         {Case{'R', true}, Case{'C', true}, Case{'F', true}, Case{'B', true}, Case{'I', true},
          Case{'W', true}, Case{'U', false}, Case{'L', false}, Case{'G', false}, Case{0, false}}) {
        SettingsForms forms(c.type);
        // Done before the load, since the load's own refresh has to bring the control to the
        // expected state.
        forms.Main().Enable(0xC01E, !c.enabled);
        ASSERT_TRUE(Load(forms, 0, RecordBuilder(-3, 3, 104).Byte(test::kCutoffOffset, 33)));
        EXPECT_EQ(forms.Main().IsEnabled(0xC01E), c.enabled) << c.type;
        // Stored in tenths of a volt, so 33 shows as 3.3 V. The loaded value stays selected even
        // where the control is disabled.
        EXPECT_EQ(forms.SelectedText(0, 0xC01E), "3.3 V");
    }
}

}  // namespace
}  // namespace zelvo
