#include "settings/setting_rules.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "form/camera_controls.h"
#include "form/parachute_controls.h"
#include "form/templates.h"
#include "settings/choice_lists.h"
#include "settings/option_tables.h"
#include "settings/setting_layouts.h"
#include "settings/setting_slots.h"

namespace zelvo {
namespace {

constexpr uint16_t kMethodUsbPtp = 1;
constexpr uint16_t kMethodMulti = 25;  // "MULTI+PTP"
constexpr uint16_t kModeTrailMaster = 110;

// Exposure choices.
// A camera's shutter speed shares its choice with the parachute's hold time.
constexpr uint16_t kTvChoice = kHoldTimeChoice;

constexpr uint16_t kShootingChoices[] = {kShotsAtStepChoice, kFirstDelayChoice, kSecondDelayChoice};

constexpr uint16_t kTiltControls[] = {0x8713, 0x8714, 0x8715, 0x8716, 0x8717, 0x8725,
                                      0x0713, 0x0714, 0x0715, 0x0716, 0x0717, 0x0725};
constexpr uint16_t kPanControls[] = {0x8711, 0x8712, 0x8722, 0x8721,
                                     0x0711, 0x0712, 0x0722, 0x0721};
// The pan/tilt modes that drive four tilt positions and no pan steps.
constexpr uint16_t kFourTiltControls[] = {0x8713, 0x8714, 0x8715, 0x8716, 0x8725, 0x0713,
                                          0x0714, 0x0715, 0x0716, 0x0725, 0x8711, 0x8712,
                                          0x8721, 0x0721, 0x0711, 0x0712};
constexpr uint16_t kLastTiltSlider = 0x8717;
constexpr uint16_t kLastTiltLabel = 0x0717;

constexpr uint16_t kPanStepsSlider = 0x8722;
constexpr uint16_t kPanStepsLabel = 0x0722;

// The CH0 servo controls, which a LANC camera uses for its two commands.

bool IsOneOf(uint16_t value, std::initializer_list<uint16_t> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

template <typename Ids>
void EnableAll(Form& window, const Ids& ids, bool enable) {
    for (uint16_t id : ids) {
        window.Enable(id, enable);
    }
}

void ApplyLancCommands(Form& window, const SettingSlots& slots) {
    if (!IsOneOf(slots[kSlotControlMethod], {15, 16, 104, 41})) {
        return;
    }
    window.SetText(kCh0ServoGroupId, "CH2: LANC Cmd");
    window.SetText(kLockPositionLabel, "At 70%:");
    window.SetText(kUnlockPositionLabel, "At 30%:");
    window.Enable(kLockTestButtonId, false);
    window.Enable(kUnlockTestButtonId, false);
    for (uint16_t choice : {kLockPositionChoice, kUnlockPositionChoice}) {
        window.ClearItems(choice);
        FillChoiceList(window, choice, &LancCommandOptions, "");
    }
}

// The program as the camera applies it: only a USB/PTP camera takes it from the choice. The two
// Nikon DSLRs number shutter priority and program AE the other way round.
uint16_t ProgramState(const SettingSlots& slots) {
    uint16_t state = slots[kSlotControlMethod] == kMethodUsbPtp ? slots[kSlotProgram] : 0;
    const uint16_t device = slots[kSlotDevice];
    if (device == 2356 || device == 2358) {
        if (state == 4) {
            state = 2;
        } else if (state == 2) {
            state = 4;
        }
    }
    return state;
}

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

void ApplyOptionFlagRules(Form& window, const SettingSlots& slots) {
    const uint16_t method = slots[kSlotControlMethod];
    if (method == kMethodUsbPtp) {
        for (uint16_t id : {kLiveviewBox, kLensOffBox, kOpenAtShootBox, kWaitEventBox, kFullAutoBox,
                            kImageSizeChoice, kQualityChoice, kWhiteBalanceChoice, kZoomChoice,
                            kFocusChoice, kProgramChoice, kZoomLabelId}) {
            window.Enable(id, true);
        }
        return;
    }
    window.Enable(kOpenAtShootBox, false);
    if (method == kMethodMulti) {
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
    if (IsOneOf(method, {8, 12, 35, 104, 41, 15, 16, 18, 22, 20, 5, 11, 25, 56})) {
        window.Enable(kFocusChoice, true);
    }
    if (slots[kSlotControlMode] == kModeTrailMaster) {
        window.Enable(kOpenAtShootBox, true);
        window.Enable(kDurationChoice, true);
        window.Enable(kIntervalChoice, true);
    }
}

void ApplyPanRangeRules(Form& window, const SettingSlots& slots) {
    const bool pan360 = (slots[kSlotOptionFlags] & kPan360Bit) != 0;
    window.SetText(kPanStartHeadingId, pan360 ? "Idle Position" : "Starting Position");
    if (!IsOneOf(slots[kSlotControlMode], {11, 82, 38, 29})) {
        window.Enable(kPanStepsSlider, !pan360);
        window.Enable(kPanStepsLabel, !pan360);
    }
}

void ApplyControlModeRules(Form& window, const SettingSlots& slots,
                           const std::function<void()>& deviceMessagesOn) {
    const auto messagesOn = [&] {
        if (deviceMessagesOn) {
            deviceMessagesOn();
        }
    };
    window.Enable(kIntervalChoice, false);
    window.Enable(kTotalShotsChoice, false);
    EnableAll(window, kTiltControls, false);
    EnableAll(window, kPanControls, false);
    EnableAll(window, kShootingChoices, true);
    ShowSbusLayout(window, false);

    switch (slots[kSlotControlMode]) {
        case 1:
        case 2:
        case 3:
        case 41:
        case 64:
            messagesOn();
            break;
        case 11:
        case 18:
        case 19:
        case 21:
        case 25:
        case 28:
        case 29:
        case 37:
        case 38:
            EnableAll(window, kTiltControls, true);
            [[fallthrough]];
        case 20:
            EnableAll(window, kPanControls, true);
            EnableAll(window, kShootingChoices, true);
            window.Enable(kTotalShotsChoice, true);
            window.Enable(kCh1ModeChoice, true);
            break;
        case 12:
        case 54:
        case 82:
        case 84:
            EnableAll(window, kFourTiltControls, true);
            break;
        case 16:
            window.Enable(kIntervalChoice, true);
            window.Enable(kTotalShotsChoice, true);
            window.Enable(kCh1ModeChoice, true);
            break;
        case 31:
        case 83:
            window.Enable(kLastTiltSlider, true);
            window.Enable(kLastTiltLabel, true);
            messagesOn();
            break;
        case 60:
            window.Enable(kLastTiltSlider, true);
            window.Enable(kLastTiltLabel, true);
            window.Enable(kTiltPosition5TestButtonId, false);
            [[fallthrough]];
        case 65:
            ApplyLancCommands(window, slots);
            messagesOn();
            break;
        case 96:
            ShowSbusLayout(window, true);
            break;
        case 99:
        case 100:
            window.Enable(kLastTiltSlider, true);
            window.Enable(kLastTiltLabel, true);
            break;
        case kModeTrailMaster:
            window.Enable(kDurationChoice, true);
            window.Enable(kIntervalChoice, true);
            break;
        default:
            break;
    }
}

void ApplyChoiceRules(Form& window, const SettingSlots& slots, uint8_t slot) {
    if (slot == kSlotProgram) {
        ApplyProgramState(window, slots);
    }
    const uint16_t method = slots[kSlotControlMethod];
    const bool servoMethod = slot == kSlotControlMethod || IsOneOf(method, {3, 9, 15, 16, 104, 41});
    for (uint16_t id : {kLockPositionChoice, kHalfPushPositionChoice, kUnlockPositionChoice,
                        kLockTestButtonId, kUnlockTestButtonId, kTvChoice}) {
        window.Enable(id, servoMethod);
    }
    if (IsOneOf(method, {8, 12, 35, 36, 4, 10, 18, 22, 20, 5, 11, 25, 56})) {
        window.Enable(kTvChoice, true);
    }
}

}  // namespace zelvo
