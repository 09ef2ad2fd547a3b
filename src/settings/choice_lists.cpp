#include "settings/choice_lists.h"

#include <string>

#include "form/camera_controls.h"
#include "form/parachute_controls.h"
#include "form/templates.h"
#include "settings/servo_units.h"

namespace zelvo {
namespace {

struct ChoiceSource {
    SettingCode code;
    const OptionList* list;
    std::string_view suffix;
};

struct DeviceChoice {
    SettingCode code;
    DeviceOption option;
};

constexpr DeviceChoice kDeviceChoices[] = {
    {kIsoChoice, DeviceOption::Iso},
    {kProgramChoice, DeviceOption::Program},
    {kAvChoice, DeviceOption::Aperture},
    {kFocusChoice, DeviceOption::Focus},
    {kZoomChoice, DeviceOption::Zoom},
    {kMethodChoice, DeviceOption::Method},
    {kModeChoice, DeviceOption::Mode},
    {kWhiteBalanceChoice, DeviceOption::WhiteBalance},
    {kImageSizeChoice, DeviceOption::ImageSize},
    {kQualityChoice, DeviceOption::Quality},
};

// Refilled together with the device's lists although every device offers them alike.
const ChoiceSource kDeviceRefillFixed[] = {
    {kHoldTimeChoice, &HoldTimeOptions, ""},         {kTotalShotsChoice, &TotalShotsOptions, ""},
    {kIntervalChoice, &IntervalOptions, ""},         {kDurationChoice, &DurationOptions, ""},
    {kStartupDelayChoice, &StartupDelayOptions, ""},
};

// The position choices of kServoPositionChoices are left to FillPositionChoices.
const ChoiceSource kFixedChoices[] = {
    {0xC011, &PositionDegreeOptions, "\u00B0"}, {0xC012, &ApplyTimeOptions, " s"},
    {0xC015, &PositionDegreeOptions, "\u00B0"}, {0xC016, &PositionDegreeOptions, "\u00B0"},
    {0xC017, &PositionDegreeOptions, "\u00B0"}, {kShotsAtStepChoice, &ShotsAtStepOptions, ""},
    {kFirstDelayChoice, &DelayOptions, " s"},   {kSecondDelayChoice, &DelayOptions, " s"},
    {kCh1ModeChoice, &Ch1ModeOptions, ""},      {0xC330, &SbusChannelOptions, ""},
    {0xE331, &SbusChannelOptions, ""},          {0xC332, &SbusChannelOptions, ""},
    {0xE333, &SbusChannelOptions, ""},          {0xC334, &SbusChannelOptions, ""},
    {0xE335, &SbusChannelOptions, ""},          {kCutoffVoltageChoice, &CutoffVoltageOptions, ""},
};

void Refill(Form& window, const ChoiceSource& choice) {
    window.ClearItems(choice.code);
    FillChoiceList(window, choice.code, choice.list, choice.suffix);
}

}  // namespace

void FillChoiceList(Form& window, SettingCode code, const OptionList* list,
                    std::string_view suffix) {
    if (list != nullptr) {
        for (const OptionEntry& row : *list) {
            std::string text(row.text);
            const signed char first = text.empty() ? 0 : static_cast<signed char>(text[0]);
            if (first < 'A') {
                text += suffix;
            }
            window.AddItem(code, text, row.value);
        }
    }
    window.SetSelection(code, 0);
}

int32_t SelectByValue(const Form& window, SettingCode code, uint16_t& slot) {
    for (int32_t index = 0;; ++index) {
        const int32_t data = window.ItemData(code, index);
        if (data == kFormError) {
            break;
        }
        if (static_cast<uint16_t>(data) == slot) {
            return index;
        }
    }
    slot = static_cast<uint16_t>(window.ItemData(code, 0));
    return 0;
}

void FillDeviceListChoice(Form& window, size_t deviceRow) {
    window.ClearItems(kDeviceChoice);
    for (const DeviceListEntry& device : DeviceList()) {
        window.AddItem(kDeviceChoice, std::string(device.name), static_cast<uint16_t>(device.id));
    }
    window.SetSelection(kDeviceChoice, 0);
    FillDeviceChoices(window, deviceRow);
}

void FillDeviceChoices(Form& window, size_t deviceRow) {
    const auto devices = DeviceList();
    const DeviceListEntry* device = deviceRow < devices.size() ? &devices[deviceRow] : nullptr;
    for (const DeviceChoice& choice : kDeviceChoices) {
        Refill(window,
               {choice.code, device != nullptr ? device->List(choice.option) : nullptr, ""});
    }
    for (const ChoiceSource& choice : kDeviceRefillFixed) {
        Refill(window, choice);
    }
}

void FillFixedChoices(Form& window) {
    for (const ChoiceSource& choice : kFixedChoices) {
        Refill(window, choice);
    }
    FillPositionChoices(window, true);
}

void InitComboBoxes(Form& mainWindow) {
    mainWindow.ClearItems(kDefaultProfileChoiceId);
    FillChoiceList(mainWindow, kDefaultProfileChoiceId, &DefaultProfileOptions, "");
}

}  // namespace zelvo
