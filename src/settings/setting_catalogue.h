#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "form/setting_code.h"
#include "settings/option_tables.h"
#include "settings/profile_set.h"

namespace zelvo {

// The units the choices append to their numbers (see FillChoiceList).
inline constexpr std::string_view kDegreesSuffix = "\u00B0";
inline constexpr std::string_view kMillisecondsSuffix = "ms";
inline constexpr std::string_view kSecondsSuffix = " s";

// How the 80-byte record holds a setting.
enum class RecordPart : uint8_t {
    None,        // not stored in the record (the half-push position)
    Word,        // little-endian 16 bits
    SignedWord,  // little-endian 16 bits, read as a signed number (the device id)
    Byte,        // the slot's low byte
    // Bits 0-3. The pack writes the slot's whole low byte here before the high nibble is ORed
    // on, so an empty choice (0xFFFF) leaves 0xFF as the board expects.
    LowNibble,
    HighNibble,  // bits 4-7, as a number 0..15
    HighBits,    // bits 4-7 where they stand (0x00..0xF0): the servo unit flag
};

// Which sets carry a setting: Set #1 keeps the bank-wide values where the others keep their raw
// flags.
enum class SetScope : uint8_t { EverySet, FirstSet, OtherSets };

// Where a setting's choice takes its rows, and when they are filled.
enum class ChoiceFill : uint8_t {
    None,           // no option list: sliders, check boxes, what only the record holds
    DeviceName,     // the device choice: the names of the device list
    Device,         // the device row's list of kind `device`
    WithDevice,     // a fixed list, refilled whenever the device's lists are
    Fixed,          // a fixed list, filled with the set's other fixed choices
    Position,       // the servo positions: degrees or milliseconds, by the servo unit
    MainWindow,     // a fixed list the main window fills once (InitComboBoxes)
    ServoUnitMenu,  // the items of the "Servo Units..." menu
};

// What decides, beyond the set's page, whether the window lets the user change a setting.
enum class EnabledBy : uint8_t {
    Always,
    BoardFamily,    // only the board families that take it
    ControlMethod,  // the set's control method (ApplyChoiceRules, ApplyOptionFlagRules)
    ControlMode,    // the set's control mode (ApplyControlModeRules)
};

// One setting: what scripts call it, where the record and the window keep it, what it offers.
struct SettingRow {
    std::string_view name;       // as scripts and JSON name it: "hold-time"
    std::string_view fieldName;  // the record's field as `show` labels it: "HoldTime"
    // The choice the window fills for it or, without one, its slider; 0 for none or a group of
    // check boxes. Its slot is the setting's.
    SettingCode code = 0;
    uint8_t slot = 0;      // meaningful only where hasSlot
    bool hasSlot = false;  // false for what only the record holds (set number, flags)
    uint8_t offset = 0;    // in the record
    RecordPart part = RecordPart::None;
    SetScope sets = SetScope::EverySet;
    ChoiceFill fill = ChoiceFill::None;
    const OptionList* list = nullptr;         // the fixed list, for the fills that have one
    DeviceOption device = DeviceOption::Iso;  // the device's list, for ChoiceFill::Device
    std::string_view unit;                    // appended to texts that start below 'A'
    EnabledBy enabledBy = EnabledBy::Always;
    // 1.. for the settings `get` and `set` reach, in the order they print them (the window's
    // order); 0 for the others.
    uint8_t scriptOrder = 0;

    bool InRecord() const { return part != RecordPart::None; }
    // The bits of the record the setting takes, from `offset` on (low byte first).
    uint16_t RecordMask() const;
};

// Every setting, in the order `show` prints a set: the set number and the bank-wide values first,
// the device, then the record's fields.
std::span<const SettingRow> SettingCatalogue();

// The settings `get` and `set` reach, in script order.
std::span<const SettingRow* const> ScriptedSettings();

// The setting of that name, or nullptr.
const SettingRow* FindSetting(std::string_view name);
// The setting a slot holds, or nullptr.
const SettingRow* SettingOfSlot(uint8_t slot);

// The settings each set's record holds in slots, bank-wide values aside: what a pack writes and a
// load reads. Row order; a low nibble comes before the high nibble of its byte.
std::span<const SettingRow* const> RecordSettings();

// Set #1's bank-wide values that live in slots, the low nibble first: what a pack writes into
// Set #1's flags byte.
std::span<const SettingRow* const> BankSettings();

// The value `record` holds for the setting (0 for a setting the record lacks).
int ReadSettingField(const ProfileSet& record, const SettingRow& setting);
// Stores `value` as the pack does (see RecordPart::LowNibble).
void WriteSettingField(ProfileSet& record, const SettingRow& setting, uint16_t value);

// The option list the setting's choice shows for `device`, or nullptr (none, or the device has
// no such list).
const OptionList* SettingOptions(const SettingRow& setting, const DeviceListEntry& device);

// The text the setting's choice shows for `value` with `device` chosen, as the window fills it;
// positions in degrees. Nothing when the setting has no list or the list lacks the value.
std::optional<std::string> SettingChoiceText(const SettingRow& setting, uint16_t value,
                                             const DeviceListEntry& device);
// A position's text in milliseconds; nothing for any other setting or a value the list lacks.
std::optional<std::string> SettingMillisecondsText(const SettingRow& setting, uint16_t value);

}  // namespace zelvo
