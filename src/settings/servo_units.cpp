#include "settings/servo_units.h"

#include <cstdio>

#include "form/set_pages.h"
#include "settings/choice_lists.h"
#include "settings/option_tables.h"
#include "settings/profile_bank.h"
#include "settings/setting_catalogue.h"

namespace zelvo {
namespace {

// Printed without floating point: a locale set by the toolkit must not turn "1.50ms" into
// "1,50ms".
std::string PanStartText(uint16_t value, bool degrees) {
    char text[32];
    if (!degrees) {
        std::snprintf(text, sizeof text, "%d.%02dms", value / 100, value % 100);
    } else if (value >= kServoCentre) {
        // One position unit turns the pan servo by 0.9 degrees; the label drops the fraction.
        std::snprintf(text, sizeof text, "%d\u00B0", (value - kServoCentre) * 9 / 10);
    } else {
        std::snprintf(text, sizeof text, "-%d\u00B0", (kServoCentre - value) * 9 / 10);
    }
    return text;
}

// Codes 1..9 are tenths of a second, from 10 on milliseconds.
std::string ApplyTimeText(uint16_t value) {
    char text[32];
    if (value == 0) {
        return "Always";
    }
    if (value < 10) {
        std::snprintf(text, sizeof text, "0.%ds", value);
    } else {
        std::snprintf(text, sizeof text, "%dms", value);
    }
    return text;
}

}  // namespace

bool IsServoUnitCommand(SettingCode code) {
    return code == kMillisecondsCommand || code == kDegreesCommand;
}

uint16_t ServoUnitOfCommand(SettingCode code) {
    return DecodeSettingCode(code).widthMinus1 != 0 ? kServoUnitDegrees : kServoUnitMilliseconds;
}

void FillPositionChoices(Form& window, bool degrees) {
    for (SettingCode code : kServoPositionChoices) {
        window.ClearItems(code);
        if (degrees) {
            FillChoiceList(window, code, &PositionDegreeOptions, kDegreesSuffix);
        } else {
            FillChoiceList(window, code, &PositionMsOptions, kMillisecondsSuffix);
        }
    }
}

std::optional<std::string> ValueLabelText(uint8_t slot, uint16_t value, bool degrees) {
    switch (slot) {
        case 33:
            return PanStartText(value, degrees);
        case 34:
            return value == 0 ? std::string("No limit") : std::to_string(value);
        case 18:
        case 37:
            return ApplyTimeText(value);
        default:
            return std::nullopt;
    }
}

}  // namespace zelvo
