/*
 * Fills the window's choices from option lists and selects stored values in them. The catalogue's
 * fill kind sorts its rows into groups, and the refilling functions run Refill over a group:
 * clear, add the list's items, select the first. A refill also drops any raw item that SelectValue
 * added, so refill first and select the stored values afterwards.
 */
#include "settings/choice_lists.h"

#include <cstdio>
#include <string>
#include <vector>

#include "form/camera_controls.h"
#include "settings/servo_units.h"
#include "settings/setting_catalogue.h"

namespace zelvo {
namespace {

// The choices of the catalogue filled in the same way, in catalogue order.
std::vector<const SettingRow*> ChoicesFilled(ChoiceFill fill) {
    std::vector<const SettingRow*> choices;
    for (const SettingRow& setting : SettingCatalogue()) {
        // Rows with code 0 are passed over, since Refill addresses a choice by its code.
        if (setting.fill == fill && setting.code != 0) {
            choices.push_back(&setting);
        }
    }
    return choices;
}

// The device's own lists, and the fixed lists refilled together with them although every device
// offers them alike.
const std::vector<const SettingRow*>& DeviceChoices() {
    // Built on the first call and kept, so the catalogue's rows must stay in place for as long as
    // the program runs.
    static const std::vector<const SettingRow*> choices = ChoicesFilled(ChoiceFill::Device);
    return choices;
}

const std::vector<const SettingRow*>& DeviceRefillFixed() {
    static const std::vector<const SettingRow*> choices = ChoicesFilled(ChoiceFill::WithDevice);
    return choices;
}

// The position choices are left to FillPositionChoices.
const std::vector<const SettingRow*>& FixedChoices() {
    static const std::vector<const SettingRow*> choices = ChoicesFilled(ChoiceFill::Fixed);
    return choices;
}

// Clearing comes first because FillChoiceList only appends; a null list therefore leaves the
// choice empty.
void Refill(Form& window, const SettingRow& choice, const OptionList* list) {
    window.ClearItems(choice.code);
    FillChoiceList(window, choice.code, list, choice.unit);
}

}  // namespace

std::string ChoiceItemText(std::string_view text, std::string_view suffix) {
    std::string shown(text);
    // Plain char may be unsigned, so the cast makes a lead byte such as 0xC2 read as -62, below
    // 'A'. An empty text counts as 0 and gets the suffix.
    const signed char first = text.empty() ? 0 : static_cast<signed char>(text.front());
    if (first < 'A') {
        shown += suffix;
    }
    return shown;
}

void FillChoiceList(Form& window, SettingCode code, const OptionList* list,
                    std::string_view suffix) {
    if (list != nullptr) {
        for (const OptionEntry& row : *list) {
            window.AddItem(code, ChoiceItemText(row.text, suffix), row.value);
        }
    }
    window.SetSelection(code, 0);
}

std::string KeptValueText(uint16_t value) {
    // Six characters and the terminator fit for every uint16_t: 107 gives "0x006B".
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

int32_t SelectValue(Form& window, SettingCode code, uint16_t value) {
    const int32_t count = window.ItemCount(code);
    int32_t index = 0;
    // Narrowing the item's data to 16 bits lets a value above 32767 match even if it comes back
    // sign-extended.
    while (index < count && static_cast<uint16_t>(window.ItemData(code, index)) != value) {
        ++index;
    }
    // Checked before the kept item is added, because index equals count in an empty choice too.
    if (count <= 0) {
        index = kFormError;
    } else if (index == count) {
        index = window.AddItem(code, KeptValueText(value), value);
    }
    window.SetSelection(code, index);
    return index;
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
    // A row past the list becomes null, which empties the device's own choices below while the
    // shared fixed ones are still filled.
    const DeviceListEntry* device = deviceRow < devices.size() ? &devices[deviceRow] : nullptr;
    for (const SettingRow* choice : DeviceChoices()) {
        Refill(window, *choice, device != nullptr ? SettingOptions(*choice, *device) : nullptr);
    }
    for (const SettingRow* choice : DeviceRefillFixed()) {
        Refill(window, *choice, choice->list);
    }
}

void FillFixedChoices(Form& window) {
    for (const SettingRow* choice : FixedChoices()) {
        Refill(window, *choice, choice->list);
    }
    FillPositionChoices(window, true);
}

void InitComboBoxes(Form& mainWindow) {
    for (const SettingRow* choice : ChoicesFilled(ChoiceFill::MainWindow)) {
        Refill(mainWindow, *choice, choice->list);
    }
}

}  // namespace zelvo
