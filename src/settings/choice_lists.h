#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "form/form.h"
#include "form/setting_code.h"
#include "settings/option_tables.h"

namespace zelvo {

// The text a choice shows for an option row: `suffix` appended when the text starts below 'A' as a
// signed character, so numbers read "-140°" while "None" stays bare; UTF-8 lead bytes count as
// below 'A' too.
std::string ChoiceItemText(std::string_view text, std::string_view suffix);

// Appends one item per row of `list` (none when it is absent), each as ChoiceItemText shows it,
// and selects item 0.
void FillChoiceList(Form& window, SettingCode code, const OptionList* list,
                    std::string_view suffix);

// What a choice shows for a stored value none of its rows carries: the raw value, "0x006B".
std::string KeptValueText(uint16_t value);

// Selects the first item whose data equals `value` and answers its index. A value no item carries
// is kept, never replaced: a last item showing it raw (KeptValueText) carries it, so the choice
// claims no value the set does not hold and a save writes the stored one back. An empty choice
// stays empty with nothing selected (kFormError).
int32_t SelectValue(Form& window, SettingCode code, uint16_t value);

// Refills the device choice with every device and selects "- Not Selected -", then the
// device-dependent choices for row `deviceRow`. The set index serves as the row here; a load
// refills with the device's own row.
void FillDeviceListChoice(Form& window, size_t deviceRow);

// Refills the choices that depend on the device from row `deviceRow` of the device list, and the
// hold-time, shots, interval, duration and start-up delay choices that share the refill. A row
// without a list leaves its choice empty; a row past the list has no lists at all.
void FillDeviceChoices(Form& window, size_t deviceRow);

// Refills every choice whose list does not depend on the device, the position choices in degrees.
void FillFixedChoices(Form& window);

// The main window's "Default Profile" choice: "#1".."#7", the first selected.
void InitComboBoxes(Form& mainWindow);

}  // namespace zelvo
