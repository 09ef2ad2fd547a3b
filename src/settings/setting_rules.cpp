/*
 * Turns the slot values of one settings set into the enabled state, texts and list contents of the
 * page's controls. Nothing is remembered between calls: each function reads the slots it is given
 * and acts on the window, and the control-mode rules may also run the caller's callback. Several
 * functions write the same controls, so the order of the calls matters. The pan steps slider, for
 * instance, is disabled at the start of the control-mode rules and may be enabled by the pan range
 * rules, and the later call decides.
 */
#include "settings/setting_rules.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>

#include "form/camera_controls.h"
#include "form/parachute_controls.h"
#include "form/templates.h"
#include "settings/choice_lists.h"
#include "settings/control_modes.h"
#include "settings/option_tables.h"
#include "settings/setting_layouts.h"
#include "settings/setting_slots.h"

namespace zelvo {
namespace {

using namespace control_mode;
using namespace control_method;

// Method 41 is in no device's list, but the boards take it as a LANC method all the same.
constexpr uint16_t kLancMethods[] = {kLanc, kLancUsbIr, kLancAv, 41};

// Exposure choices.
// A camera's shutter speed shares its choice with the parachute's hold time.
constexpr uint16_t kTvChoice = kHoldTimeChoice;

// A control-mode refresh enables these three before it looks up the mode, and no case of its
// switch disables them directly.
constexpr uint16_t kShootingChoices[] = {kShotsAtStepChoice, kFirstDelayChoice, kSecondDelayChoice};

// The 0x87xx ids are sliders, and each slider's label has the same number without the top bit:
// 0x8713 goes with 0x0713. Add or remove both halves together, or a slider and its label end up in
// different states.
constexpr uint16_t kTiltControls[] = {0x8713, 0x8714, 0x8715, 0x8716, 0x8717, 0x8725,
                                      0x0713, 0x0714, 0x0715, 0x0716, 0x0717, 0x0725};
// Paired like the tilt ids. The pan steps pair, 0x8722 and 0x0722, is among them, so a
// control-mode refresh overwrites what the "360°" rule last set on it.
constexpr uint16_t kPanControls[] = {0x8711, 0x8712, 0x8722, 0x8721,
                                     0x0711, 0x0712, 0x0722, 0x0721};
// The pan/tilt modes that drive four tilt positions and no pan steps.
constexpr uint16_t kFourTiltControls[] = {0x8713, 0x8714, 0x8715, 0x8716, 0x8725, 0x0713,
                                          0x0714, 0x0715, 0x0716, 0x0725, 0x8711, 0x8712,
                                          0x8721, 0x0721, 0x0711, 0x0712};
// The fifth tilt pair belongs to kTiltControls but not to kFourTiltControls. Modes that need just
// this position enable it alone, after the common reset has disabled it.
constexpr uint16_t kLastTiltSlider = 0x8717;
constexpr uint16_t kLastTiltLabel = 0x0717;

// This pair is missing from kFourTiltControls, so in those modes the reset at the start of a
// control-mode refresh stays in force for it.
constexpr uint16_t kPanStepsSlider = 0x8722;
constexpr uint16_t kPanStepsLabel = 0x0722;

// What a control mode does to the page, beyond what every mode resets.
enum class ModeRule : uint8_t {
    DeviceMessages,       // the board's messages
    TiltPanAndShooting,   // tilt and pan servos, the shooting choices, shots and CH1 mode
    PanAndShooting,       // as above without the tilt servo
    FourTiltPositions,    // four tilt positions and no pan steps
    Intervalometer,       // interval, shots and CH1 mode
    LastTiltAndMessages,  // the fifth tilt position, and the board's messages
    PirWithLanc,          // the fifth tilt position without its test, LANC commands, messages
    LancAndMessages,      // LANC commands and the board's messages
    SbusChannels,         // the S.BUS channels in place of the intervalometer
    LastTilt,             // the fifth tilt position
    TrailMaster,          // duration and interval
};

struct ModeRuleRow {
    uint16_t mode;
    ModeRule rule;
};

// Searched from the top, so the first row of a mode wins and a second one for the same mode would
// have no effect. Modes that behave alike share a rule; a new kind of behaviour needs a new
// ModeRule and a case in ApplyControlModeRules.
constexpr ModeRuleRow kModeRules[] = {
    {kManualRcShootZoom, ModeRule::DeviceMessages},
    {kManualRcExecute, ModeRule::DeviceMessages},
    {kManualRcPulseOut, ModeRule::DeviceMessages},
    {kCustom9PwmInput, ModeRule::DeviceMessages},
    {kPwmTester, ModeRule::DeviceMessages},
    {kButtonRadioTiltPan, ModeRule::TiltPanAndShooting},
    {kAutoHoverV, ModeRule::TiltPanAndShooting},
    {kDevelopmentHoverZ, ModeRule::TiltPanAndShooting},
    {kHoverManual, ModeRule::TiltPanAndShooting},
    {kButtonRadioHoverV, ModeRule::TiltPanAndShooting},
    {kRcRadioHoverV, ModeRule::TiltPanAndShooting},
    {kRcRadioHoverS, ModeRule::TiltPanAndShooting},
    {kCustom5TiltPanRoll, ModeRule::TiltPanAndShooting},
    {kCustom6HoverS, ModeRule::TiltPanAndShooting},
    {kPanorama, ModeRule::PanAndShooting},
    {kButtonRadioTilt, ModeRule::FourTiltPositions},
    {kDevelopmentWifiDv, ModeRule::FourTiltPositions},
    {kCustom18TwoTilt, ModeRule::FourTiltPositions},
    {kFixedServos, ModeRule::FourTiltPositions},
    {kIntervalometer, ModeRule::Intervalometer},
    {kWired, ModeRule::LastTiltAndMessages},
    {kCustom19AperturePot, ModeRule::LastTiltAndMessages},
    {kWiredPir, ModeRule::PirWithLanc},
    {kRcSmoothZoom, ModeRule::LancAndMessages},
    {kSbus, ModeRule::SbusChannels},
    {kCustom25Bs6, ModeRule::LastTilt},
    {kCustom26Bs13, ModeRule::LastTilt},
    {kTrailMaster, ModeRule::TrailMaster},
};

// The pan/tilt radio modes, whose pan total steps the "360°" bit leaves alone.
constexpr uint16_t kPanStepsKeptModes[] = {kButtonRadioTiltPan, kCustom18TwoTilt, kCustom6HoverS,
                                           kRcRadioHoverS};

// An empty result means that the mode asks for nothing beyond the common reset.
std::optional<ModeRule> RuleOfMode(uint16_t mode) {
    for (const ModeRuleRow& row : kModeRules) {
        if (row.mode == mode) {
            return row.rule;
        }
    }
    return std::nullopt;
}

// The array comes in by reference, which keeps its length; a plain pointer would not compile here.
template <typename Values>
bool IsIn(uint16_t value, const Values& values) {
    return std::ranges::find(values, value) != std::end(values);
}

// A braced list has no type that the template parameter of IsIn could deduce, so lists written in
// place need this form.
bool IsOneOf(uint16_t value, std::initializer_list<uint16_t> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

template <typename Ids>
void EnableAll(Form& window, const Ids& ids, bool enable) {
    for (uint16_t id : ids) {
        window.Enable(id, enable);
    }
}

// The CH0 servo controls, which a LANC camera uses for its two commands.
void ApplyLancCommands(Form& window, const SettingSlots& slots) {
    // The mode alone does not decide: with a method outside kLancMethods the servo's texts and
    // position lists stay as they are.
    if (!IsLancMethod(slots[kSlotControlMethod])) {
        return;
    }
    window.SetText(kCh0ServoGroupId, "CH2: LANC Cmd");
    window.SetText(kLockPositionLabel, "At 70%:");
    window.SetText(kUnlockPositionLabel, "At 30%:");
    // ApplyChoiceRules enables these two buttons for a LANC method, so whichever of the two
    // refreshes runs last settles their state.
    window.Enable(kLockTestButtonId, false);
    window.Enable(kUnlockTestButtonId, false);
    for (uint16_t choice : {kLockPositionChoice, kUnlockPositionChoice}) {
        // Emptied before the fill, so that no earlier entry, such as a servo position, can remain
        // beside the commands.
        window.ClearItems(choice);
        FillChoiceList(window, choice, &LancCommandOptions, "");
    }
}

// The program as the camera applies it: only a USB/PTP camera takes it from the choice. The two
// Nikon DSLRs number shutter priority and program AE the other way round.
uint16_t ProgramState(const SettingSlots& slots) {
    uint16_t state = slots[kSlotControlMethod] == kUsbPtp ? slots[kSlotProgram] : 0;
    const uint16_t device = slots[kSlotDevice];
    if (device == 2356 || device == 2358) {
        // On these two devices a slot value of 4 gives 2, and 2 gives 4. The else matters: two
        // separate tests would turn 4 into 2 and straight back into 4. Other values, among them
        // the 0 of a method that is not USB/PTP, pass unchanged.
        if (state == 4) {
            state = 2;
        } else if (state == 2) {
            state = 4;
        }
    }
    return state;
}

// State 2 leaves the shutter speed to the user and locks the aperture, 3 does the reverse, and 255
// frees both. Any other state disables both but leaves ISO, image size, quality and white balance
// as they were.
void ApplyProgramState(Form& window, const SettingSlots& slots) {
    const uint16_t state = ProgramState(slots);
    if (state == 2 || state == 3 || state == 255) {
        window.Enable(kTvChoice, state != 3);
        window.Enable(kAvChoice, state != 2);
        for (uint16_t id : {kIsoChoice, kImageSizeChoice, kQualityChoice, kWhiteBalanceChoice}) {
            window.Enable(id, true);
        }
    } else {
        window.Enable(kTvChoice, false);
        window.Enable(kAvChoice, false);
    }
}

}  // namespace

bool IsLancMethod(uint16_t method) {
    return IsIn(method, kLancMethods);
}

void ApplyOptionFlagRules(Form& window, const SettingSlots& slots) {
    const uint16_t method = slots[kSlotControlMethod];
    if (method == kUsbPtp) {
        for (uint16_t id : {kLiveviewBox, kLensOffBox, kOpenAtShootBox, kWaitEventBox, kFullAutoBox,
                            kImageSizeChoice, kQualityChoice, kWhiteBalanceChoice, kZoomChoice,
                            kFocusChoice, kProgramChoice, kZoomLabelId}) {
            window.Enable(id, true);
        }
        // Leaves before the TrailMaster step, so with USB/PTP the duration and interval choices
        // are not touched here.
        return;
    }
    // Starts disabled; the multi-PTP branch just below or the TrailMaster step at the end may
    // enable it again.
    window.Enable(kOpenAtShootBox, false);
    if (method == kMultiPtp) {
        window.Enable(kOpenAtShootBox, true);
        window.Enable(kLiveviewBox, true);
    } else {
        window.Enable(kLiveviewBox, false);
    }
    // The wait-for-event box stays as it is: it does not depend on the method.
    for (uint16_t id : {kLensOffBox, kFullAutoBox, kImageSizeChoice, kQualityChoice,
                        kWhiteBalanceChoice, kProgramChoice, kFocusChoice}) {
        window.Enable(id, false);
    }
    // Gives the focus choice back to these methods, so it has to follow the loop that has just
    // disabled it.
    if (IsOneOf(method, {8, 12, 35, 104, 41, 15, 16, 18, 22, 20, 5, 11, 25, 56})) {
        window.Enable(kFocusChoice, true);
    }
    // Comes last so that the mode overrides the method: the open-at-shoot box ends up enabled even
    // where the method has disabled it above.
    if (slots[kSlotControlMode] == kTrailMaster) {
        window.Enable(kOpenAtShootBox, true);
        window.Enable(kDurationChoice, true);
        window.Enable(kIntervalChoice, true);
    }
}

void ApplyPanRangeRules(Form& window, const SettingSlots& slots) {
    const bool pan360 = (slots[kSlotOptionFlags] & kPan360Bit) != 0;
    window.SetText(kPanStartHeadingId, pan360 ? "Idle Position" : "Starting Position");
    // The heading above follows the bit in every mode; only the slider and its label are skipped
    // for the kept modes. Elsewhere flags of 4 have the bit set and disable the pair, while flags
    // of 3 do not and enable it.
    if (!IsIn(slots[kSlotControlMode], kPanStepsKeptModes)) {
        window.Enable(kPanStepsSlider, !pan360);
        window.Enable(kPanStepsLabel, !pan360);
    }
}

// Works in two stages: shared controls first go to a fixed state, then the single rule found for
// the mode enables its own. Without the first stage a tilt or pan slider enabled for the previous
// mode would stay enabled in the next.
void ApplyControlModeRules(Form& window, const SettingSlots& slots,
                           const std::function<void()>& deviceMessagesOn) {
    const auto messagesOn = [&] {
        // Calling an empty std::function throws, so a caller with no messages to turn on may pass
        // an empty one.
        if (deviceMessagesOn) {
            deviceMessagesOn();
        }
    };
    window.Enable(kIntervalChoice, false);
    window.Enable(kTotalShotsChoice, false);
    EnableAll(window, kTiltControls, false);
    EnableAll(window, kPanControls, false);
    EnableAll(window, kShootingChoices, true);
    // The S.BUS and intervalometer choices take each other's place, so each refresh goes back to
    // the intervalometer, and only the SbusChannels case switches over again.
    ShowSbusLayout(window, false);

    const std::optional<ModeRule> rule = RuleOfMode(slots[kSlotControlMode]);
    if (!rule) {
        return;
    }
    switch (*rule) {
        case ModeRule::DeviceMessages:
            messagesOn();
            break;
        case ModeRule::TiltPanAndShooting:
            EnableAll(window, kTiltControls, true);
            // A tilt and pan mode needs all that a pan mode does, so it carries on into the next
            // case.
            [[fallthrough]];
        case ModeRule::PanAndShooting:
            EnableAll(window, kPanControls, true);
            EnableAll(window, kShootingChoices, true);
            window.Enable(kTotalShotsChoice, true);
            window.Enable(kCh1ModeChoice, true);
            break;
        case ModeRule::FourTiltPositions:
            // The list also holds three pan pairs, 0x8711, 0x8712 and 0x8721 with their labels. Of
            // the tilt and pan controls just the fifth tilt pair and the pan steps pair stay
            // disabled.
            EnableAll(window, kFourTiltControls, true);
            break;
        case ModeRule::Intervalometer:
            window.Enable(kIntervalChoice, true);
            window.Enable(kTotalShotsChoice, true);
            window.Enable(kCh1ModeChoice, true);
            break;
        case ModeRule::LastTiltAndMessages:
            window.Enable(kLastTiltSlider, true);
            window.Enable(kLastTiltLabel, true);
            messagesOn();
            break;
        case ModeRule::PirWithLanc:
            window.Enable(kLastTiltSlider, true);
            window.Enable(kLastTiltLabel, true);
            window.Enable(kTiltPosition5TestButtonId, false);
            // Carries on into the LANC step, which does nothing unless the method is a LANC one;
            // the messages are asked for either way.
            [[fallthrough]];
        case ModeRule::LancAndMessages:
            ApplyLancCommands(window, slots);
            messagesOn();
            break;
        case ModeRule::SbusChannels:
            ShowSbusLayout(window, true);
            break;
        case ModeRule::LastTilt:
            window.Enable(kLastTiltSlider, true);
            window.Enable(kLastTiltLabel, true);
            break;
        case ModeRule::TrailMaster:
            window.Enable(kDurationChoice, true);
            window.Enable(kIntervalChoice, true);
            break;
    }
}

void ApplyChoiceRules(Form& window, const SettingSlots& slots, uint8_t slot) {
    // The steps below write the hold-time choice too and so have the last word on it, while the
    // aperture choice keeps what the program state gave it.
    if (slot == kSlotProgram) {
        ApplyProgramState(window, slots);
    }
    const uint16_t method = slots[kSlotControlMethod];
    // When slot 2 itself is refreshed this is true for any method. For another slot it takes one
    // of the two servo methods or a LANC method; otherwise the loop disables the whole group.
    const bool servoMethod = slot == kSlotControlMethod ||
                             IsOneOf(method, {kServoCh2, kServoCh3}) || IsLancMethod(method);
    for (uint16_t id : {kLockPositionChoice, kHalfPushPositionChoice, kUnlockPositionChoice,
                        kLockTestButtonId, kUnlockTestButtonId, kTvChoice}) {
        window.Enable(id, servoMethod);
    }
    // Must follow the loop, which may have just disabled the same control. These methods keep the
    // hold-time choice even when the position choices and test buttons stay off.
    if (IsOneOf(method, {8, 12, 35, 36, 4, 10, 18, 22, 20, 5, 11, 25, 56})) {
        window.Enable(kTvChoice, true);
    }
}

}  // namespace zelvo
