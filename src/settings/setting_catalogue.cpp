/*
 * Builds one table that ties a setting's name to its slot, its place in the 80-byte record and the
 * list of texts it offers, and answers lookups on it. The table is made once, on first use, and
 * stays unchanged after that, so the row pointers and spans handed out here remain valid. Packing
 * and loading walk the filtered views and pass each row to the field reader or writer. Row order
 * is part of the contract: the writer replaces a whole byte for a low nibble and ORs a high one
 * on, so the low row must come first.
 */
#include "settings/setting_catalogue.h"

#include <algorithm>
#include <array>
#include <vector>

#include "form/camera_controls.h"
#include "form/parachute_controls.h"
#include "form/templates.h"
#include "settings/choice_lists.h"
#include "settings/servo_units.h"
#include "settings/setting_slots.h"

namespace zelvo {
namespace {

using enum RecordPart;

// A row's columns by name, so that the table below reads as one line per setting.
struct Row {
    // The row being built; its texts are string views, so what is passed in must outlive the
    // catalogue, as string literals do.
    SettingRow row;

    Row(std::string_view name, std::string_view fieldName) {
        row.name = name;
        row.fieldName = fieldName;
    }
    // Takes the slot out of the code, so that the two cannot disagree in the table. For example
    // 0x8721 carries slot 33, the pan start that ValueLabelText handles.
    Row& Code(SettingCode code) {
        row.code = code;
        return Slot(DecodeSettingCode(code).slot);
    }
    // Called directly for a setting with a slot but no single choice or slider code, such as the
    // option flags. Setting hasSlot matters because slot 0 alone cannot be told from a row without
    // a slot.
    Row& Slot(uint8_t slot) {
        row.slot = slot;
        row.hasSlot = true;
        return *this;
    }
    // The offset is narrowed to a byte, which is enough for a record of 80 bytes. A row that skips
    // this call keeps RecordPart::None and is left out of packing.
    Row& At(size_t offset, RecordPart part) {
        row.offset = static_cast<uint8_t>(offset);
        row.part = part;
        return *this;
    }
    Row& Sets(SetScope sets) {
        row.sets = sets;
        return *this;
    }
    // Keeps the list's address, not a copy, so the list must live as long as the catalogue. The
    // unit stays empty for lists whose texts are complete as they stand.
    Row& Fill(ChoiceFill fill, const OptionList* list = nullptr, std::string_view unit = {}) {
        row.fill = fill;
        row.list = list;
        row.unit = unit;
        return *this;
    }
    // Leaves `list` null, since the rows depend on the chosen device; SettingOptions asks the
    // device entry for them on each call.
    Row& FromDevice(DeviceOption option) {
        row.fill = ChoiceFill::Device;
        row.device = option;
        return *this;
    }
    Row& Enabled(EnabledBy rule) {
        row.enabledBy = rule;
        return *this;
    }
    // Orders must differ from one another and start at 1: ScriptedSettings sorts by them and takes
    // 0 as not scripted.
    Row& Script(uint8_t order) {
        row.scriptOrder = order;
        return *this;
    }
};

// Lists the settings in the order `show` prints them, which the filtered views inherit. When two
// rows share a byte, the low nibble's row must stand above the one for the high bits, as with
// default-profile before servo-unit, or writing the low one would wipe out the high one.
std::vector<SettingRow> MakeCatalogue() {
    // Each chain ends in a reference to a temporary Row, which is copied into the array element
    // before the temporary dies. Holding such a result in a reference instead would leave it
    // dangling.
    const Row rows[] = {
        Row("set-number", "SetNumber").At(ProfileSet::kSetNumberOffset, Byte),
        Row("default-profile", "DefaultProfile")
            .Code(kDefaultProfileChoiceId)
            .At(ProfileSet::kBankFlagsOffset, LowNibble)
            .Sets(SetScope::FirstSet)
            .Fill(ChoiceFill::MainWindow, &DefaultProfileOptions)
            .Script(7),
        Row("servo-unit", "ServoUnit")
            .Slot(kSlotServoUnitFlag)
            .At(ProfileSet::kBankFlagsOffset, HighBits)
            .Sets(SetScope::FirstSet)
            .Fill(ChoiceFill::ServoUnitMenu),
        Row("bank-flags", "BankFlags")
            .At(ProfileSet::kBankFlagsOffset, Byte)
            .Sets(SetScope::OtherSets),
        Row("device-id", "DeviceId")
            .Code(kDeviceChoice)
            .At(ProfileSet::kDeviceIdOffset, SignedWord)
            .Fill(ChoiceFill::DeviceName),
        // Written by the pack from the device list, never from a slot.
        Row("device-code", "DeviceCode").At(ProfileSet::kDeviceCodeOffset, Word),
        Row("control-method", "ControlMethod")
            .Code(kMethodChoice)
            .At(ProfileSet::kControlMethodOffset, Word)
            .FromDevice(DeviceOption::Method),
        Row("control-mode", "ControlMode")
            .Code(kModeChoice)
            .At(ProfileSet::kControlModeOffset, Word)
            .FromDevice(DeviceOption::Mode),
        Row("iso-speed", "IsoSpeed")
            .Code(kIsoChoice)
            .At(12, Word)
            .FromDevice(DeviceOption::Iso)
            .Enabled(EnabledBy::ControlMethod),
        Row("shooting-program", "ShootingProgram")
            .Code(kProgramChoice)
            .At(14, Word)
            .FromDevice(DeviceOption::Program)
            .Enabled(EnabledBy::ControlMethod),
        Row("hold-time", "HoldTime")
            .Code(kHoldTimeChoice)
            .At(16, Word)
            .Fill(ChoiceFill::WithDevice, &HoldTimeOptions)
            .Enabled(EnabledBy::ControlMethod)
            .Script(3),
        Row("aperture", "Aperture")
            .Code(kAvChoice)
            .At(18, Word)
            .FromDevice(DeviceOption::Aperture)
            .Enabled(EnabledBy::ControlMethod),
        Row("focus-mode", "FocusMode")
            .Code(kFocusChoice)
            .At(20, Word)
            .FromDevice(DeviceOption::Focus)
            .Enabled(EnabledBy::ControlMethod),
        Row("zoom", "Zoom").Code(kZoomChoice).At(22, Word).FromDevice(DeviceOption::Zoom),
        Row("image-size", "ImageSize")
            .Code(kImageSizeChoice)
            .At(24, Word)
            .FromDevice(DeviceOption::ImageSize)
            .Enabled(EnabledBy::ControlMethod),
        Row("image-quality", "ImageQuality")
            .Code(kQualityChoice)
            .At(26, Word)
            .FromDevice(DeviceOption::Quality)
            .Enabled(EnabledBy::ControlMethod),
        Row("total-shots", "TotalShots")
            .Code(kTotalShotsChoice)
            .At(28, Word)
            .Fill(ChoiceFill::WithDevice, &TotalShotsOptions)
            .Enabled(EnabledBy::ControlMode),
        Row("shot-interval", "ShotInterval")
            .Code(kIntervalChoice)
            .At(30, Word)
            .Fill(ChoiceFill::WithDevice, &IntervalOptions)
            .Enabled(EnabledBy::ControlMode),
        // One check box per bit.
        Row("option-flags", "OptionFlags").Slot(kSlotOptionFlags).At(32, Word),
        Row("white-balance", "WhiteBalance")
            .Code(kWhiteBalanceChoice)
            .At(34, Word)
            .FromDevice(DeviceOption::WhiteBalance)
            .Enabled(EnabledBy::ControlMethod),
        Row("pan-step", "PanStep")
            .Code(0xC011)
            .At(36, Byte)
            .Fill(ChoiceFill::Fixed, &PositionDegreeOptions, kDegreesSuffix)
            .Enabled(EnabledBy::ControlMode),
        Row("pan-apply-time", "PanApplyTime")
            .Code(0xC012)
            .At(37, Byte)
            .Fill(ChoiceFill::Fixed, &ApplyTimeOptions, kSecondsSuffix)
            .Enabled(EnabledBy::ControlMode),
        Row("ch1-position-1", "TiltPosition1")
            .Code(kCh1Position1Choice)
            .At(38, Byte)
            .Fill(ChoiceFill::Position, &PositionDegreeOptions, kDegreesSuffix)
            .Script(5),
        Row("ch1-position-2", "TiltPosition2")
            .Code(kCh1Position2Choice)
            .At(39, Byte)
            .Fill(ChoiceFill::Position, &PositionDegreeOptions, kDegreesSuffix)
            .Script(6),
        Row("ch1-position-3", "TiltPosition3")
            .Code(0xC015)
            .At(40, Byte)
            .Fill(ChoiceFill::Fixed, &PositionDegreeOptions, kDegreesSuffix)
            .Enabled(EnabledBy::ControlMode),
        Row("ch1-position-4", "TiltPosition4")
            .Code(0xC016)
            .At(41, Byte)
            .Fill(ChoiceFill::Fixed, &PositionDegreeOptions, kDegreesSuffix)
            .Enabled(EnabledBy::ControlMode),
        Row("lock-position", "LockPosition")
            .Code(kLockPositionChoice)
            .At(42, Word)
            .Fill(ChoiceFill::Position, &PositionDegreeOptions, kDegreesSuffix)
            .Enabled(EnabledBy::ControlMethod)
            .Script(1),
        Row("shots-at-step", "ShotsAtStep")
            .Code(kShotsAtStepChoice)
            .At(45, Byte)
            .Fill(ChoiceFill::Fixed, &ShotsAtStepOptions),
        Row("delay-before", "DelayBefore")
            .Code(kFirstDelayChoice)
            .At(46, Byte)
            .Fill(ChoiceFill::Fixed, &DelayOptions, kSecondsSuffix),
        Row("delay-after", "DelayAfter")
            .Code(kSecondDelayChoice)
            .At(47, Byte)
            .Fill(ChoiceFill::Fixed, &DelayOptions, kSecondsSuffix),
        Row("cutoff-voltage", "CutoffVoltage")
            .Code(kCutoffVoltageChoice)
            .At(48, Byte)
            .Fill(ChoiceFill::Fixed, &CutoffVoltageOptions)
            .Enabled(EnabledBy::BoardFamily)
            .Script(8),
        Row("startup-delay", "StartupDelay")
            .Code(kStartupDelayChoice)
            .At(49, Byte)
            .Fill(ChoiceFill::WithDevice, &StartupDelayOptions)
            .Script(9),
        Row("ch1-position-5", "TiltPosition5")
            .Code(0xC017)
            .At(50, Byte)
            .Fill(ChoiceFill::Fixed, &PositionDegreeOptions, kDegreesSuffix)
            .Enabled(EnabledBy::ControlMode),
        // The remaining tilt and pan values have sliders only.
        Row("ch1-apply-time", "TiltApplyTime")
            .Code(0x8725)
            .At(51, Byte)
            .Enabled(EnabledBy::ControlMode),
        Row("pan-start", "PanStart").Code(0x8721).At(52, Byte).Enabled(EnabledBy::ControlMode),
        Row("pan-total-steps", "PanTotalSteps")
            .Code(0x8722)
            .At(53, Byte)
            .Enabled(EnabledBy::ControlMode),
        Row("ch1-mode", "Ch1Mode")
            .Code(kCh1ModeChoice)
            .At(54, Byte)
            .Fill(ChoiceFill::Fixed, &Ch1ModeOptions)
            .Script(4),
        Row("unlock-position", "UnlockPosition")
            .Code(kUnlockPositionChoice)
            .At(56, Word)
            .Fill(ChoiceFill::Position, &PositionDegreeOptions, kDegreesSuffix)
            .Enabled(EnabledBy::ControlMethod)
            .Script(2),
        Row("shot-duration", "ShotDuration")
            .Code(kDurationChoice)
            .At(58, Word)
            .Fill(ChoiceFill::WithDevice, &DurationOptions)
            .Enabled(EnabledBy::ControlMode),
        // The S.BUS channels share their bytes, two to a byte; they show in the control mode for
        // S.BUS.
        Row("sbus-channel-1", "SbusChannel1")
            .Code(0xC330)
            .At(60, LowNibble)
            .Fill(ChoiceFill::Fixed, &SbusChannelOptions)
            .Enabled(EnabledBy::ControlMode),
        Row("sbus-channel-2", "SbusChannel2")
            .Code(0xE331)
            .At(60, HighNibble)
            .Fill(ChoiceFill::Fixed, &SbusChannelOptions)
            .Enabled(EnabledBy::ControlMode),
        Row("sbus-channel-3", "SbusChannel3")
            .Code(0xC332)
            .At(61, LowNibble)
            .Fill(ChoiceFill::Fixed, &SbusChannelOptions)
            .Enabled(EnabledBy::ControlMode),
        Row("sbus-channel-4", "SbusChannel4")
            .Code(0xE333)
            .At(61, HighNibble)
            .Fill(ChoiceFill::Fixed, &SbusChannelOptions)
            .Enabled(EnabledBy::ControlMode),
        Row("sbus-channel-5", "SbusChannel5")
            .Code(0xC334)
            .At(62, LowNibble)
            .Fill(ChoiceFill::Fixed, &SbusChannelOptions)
            .Enabled(EnabledBy::ControlMode),
        Row("sbus-channel-6", "SbusChannel6")
            .Code(0xE335)
            .At(62, HighNibble)
            .Fill(ChoiceFill::Fixed, &SbusChannelOptions)
            .Enabled(EnabledBy::ControlMode),
        // The 'Finger' servo's half push: a position the window keeps but the record does not.
        Row("half-push-position", "")
            .Code(kHalfPushPositionChoice)
            .Fill(ChoiceFill::Position, &PositionDegreeOptions, kDegreesSuffix)
            .Enabled(EnabledBy::ControlMethod),
    };
    // Strips the builder and keeps the plain rows, in table order.
    std::vector<SettingRow> catalogue;
    for (const Row& row : rows) {
        catalogue.push_back(row.row);
    }
    return catalogue;
}

// A local static is built on the first call and initialised once even if several threads arrive
// together. It must never grow or be reordered, because the views below hold pointers into it.
const std::vector<SettingRow>& Catalogue() {
    static const std::vector<SettingRow> catalogue = MakeCatalogue();
    return catalogue;
}

// Collects the addresses of the rows that `keep` accepts, in catalogue order. The loop binds by
// reference for this reason: a copy of the row would be gone after its turn.
template <typename Keep>
std::vector<const SettingRow*> RowsWhere(Keep keep) {
    std::vector<const SettingRow*> rows;
    for (const SettingRow& row : Catalogue()) {
        if (keep(row)) {
            rows.push_back(&row);
        }
    }
    return rows;
}

// Finds the menu item whose command selects `unit` and returns its text, so the wording is the
// menu's own. Nothing when no item matches.
std::optional<std::string> ServoUnitText(uint16_t unit) {
    for (const MenuEntryTemplate& entry : MainMenuTemplate().entries) {
        // The command test must come before ServoUnitOfCommand, which looks at nothing but the
        // width bits and would assign one of the two units to an unrelated menu item too.
        if (!entry.popup && IsServoUnitCommand(entry.id) && ServoUnitOfCommand(entry.id) == unit) {
            return entry.text;
        }
    }
    return std::nullopt;
}

std::optional<std::string> DeviceNameText(uint16_t deviceId) {
    const DeviceListEntry& device = DeviceList()[FindDeviceIndex(deviceId)];
    // The entry at the returned index is checked against the id asked for, so a different device's
    // name is never given out. Comparing as 16 bits lets an id of -1 match 0xFFFF, the way the
    // record stores it.
    if (static_cast<uint16_t>(device.id) != deviceId) {
        return std::nullopt;
    }
    return std::string(device.name);
}

// The first entry with the value wins. The suffix goes on numbers but not on words: with the
// degree sign, "-140" becomes "-140°" while "None" stays as it is. A null list is a normal case,
// for a setting without choices or a device without that list.
std::optional<std::string> ListText(const OptionList* list, uint16_t value,
                                    std::string_view suffix) {
    if (list == nullptr) {
        return std::nullopt;
    }
    for (const OptionEntry& row : *list) {
        if (row.value == value) {
            return ChoiceItemText(row.text, suffix);
        }
    }
    return std::nullopt;
}

}  // namespace

// Two settings in one byte get masks that do not overlap: S.BUS channels 1 and 2 at offset 60 take
// 0x0F and 0xF0. A word's mask covers the byte at the offset and the one after it.
uint16_t SettingRow::RecordMask() const {
    switch (part) {
        case RecordPart::None:
            return 0;
        case RecordPart::Word:
        case RecordPart::SignedWord:
            return 0xFFFF;
        case RecordPart::Byte:
            return 0x00FF;
        case RecordPart::LowNibble:
            return 0x000F;
        case RecordPart::HighNibble:
        // Both kinds take the same bits; they differ in whether the value is shifted, which
        // matters to reading and writing but not here.
        case RecordPart::HighBits:
            return 0x00F0;
    }
    return 0;
}

std::span<const SettingRow> SettingCatalogue() {
    return Catalogue();
}

// Filtered and sorted once, then shared by later calls. The catalogue has default-profile (7)
// ahead of hold-time (3) and lock-position (1), so without the sort scripts would see them in
// record order. The sort is not stable, which does no harm while the orders are distinct.
std::span<const SettingRow* const> ScriptedSettings() {
    static const std::vector<const SettingRow*> scripted = [] {
        std::vector<const SettingRow*> rows =
            RowsWhere([](const SettingRow& row) { return row.scriptOrder != 0; });
        std::ranges::sort(rows, {}, [](const SettingRow* row) { return row->scriptOrder; });
        return rows;
    }();
    return scripted;
}

// Matches the script name exactly, including case: "ch1-position-1" is found, the field name
// "TiltPosition1" is not.
const SettingRow* FindSetting(std::string_view name) {
    const auto found = std::ranges::find(Catalogue(), name, &SettingRow::name);
    return found == Catalogue().end() ? nullptr : &*found;
}

const SettingRow* SettingOfSlot(uint8_t slot) {
    // Without the hasSlot test, a search for slot 0 would stop at set-number, whose slot field is
    // merely the default 0.
    const auto found = std::ranges::find_if(
        Catalogue(), [slot](const SettingRow& row) { return row.hasSlot && row.slot == slot; });
    return found == Catalogue().end() ? nullptr : &*found;
}

// The three conditions drop different rows: set-number and device-code have no slot,
// half-push-position has no place in the record, and default-profile and servo-unit belong to the
// first set alone.
std::span<const SettingRow* const> RecordSettings() {
    static const std::vector<const SettingRow*> stored = RowsWhere([](const SettingRow& row) {
        return row.hasSlot && row.InRecord() && row.sets == SetScope::EverySet;
    });
    return stored;
}

// Gives default-profile, then servo-unit. WriteSettingField needs that order, as the first write
// replaces the flags byte and the second adds its bits to it.
std::span<const SettingRow* const> BankSettings() {
    static const std::vector<const SettingRow*> bank = RowsWhere([](const SettingRow& row) {
        return row.hasSlot && row.InRecord() && row.sets == SetScope::FirstSet;
    });
    return bank;
}

// Returns int so that both word kinds fit: stored 0xFFFF reads as 65535 for a Word and as -1 for a
// SignedWord.
int ReadSettingField(const ProfileSet& record, const SettingRow& setting) {
    // Read before the kind is known; a setting outside the record has offset 0, so the access
    // stays within bounds and the byte goes unused.
    const uint8_t byte = record.bytes[setting.offset];
    switch (setting.part) {
        case RecordPart::None:
            return 0;
        case RecordPart::Word:
            return record.Word(setting.offset);
        case RecordPart::SignedWord:
            return static_cast<int16_t>(record.Word(setting.offset));
        case RecordPart::Byte:
            return byte;
        case RecordPart::LowNibble:
            return byte & 0x0F;
        case RecordPart::HighNibble:
            // Moves the nibble down to 0..15: from 0x53 the high nibble reads 5 and the low one 3.
            return byte >> 4;
        case RecordPart::HighBits:
            // Keeps the bits in place, so a flag stored as 0x10 reads back as 0x10 rather than 1,
            // ready to compare with a ServoUnitFlag.
            return byte & 0xF0;
    }
    return 0;
}

// A caller that fills shared bytes must write in row order, as RecordSettings and BankSettings
// supply it. Writing just a high part leaves old bits behind: 2 ORed as a high nibble onto 0x53
// gives 0x73, not 0x23.
void WriteSettingField(ProfileSet& record, const SettingRow& setting, uint16_t value) {
    uint8_t& byte = record.bytes[setting.offset];
    switch (setting.part) {
        case RecordPart::None:
            break;
        case RecordPart::Word:
        case RecordPart::SignedWord:
            record.PutWord(setting.offset, value);
            break;
        case RecordPart::Byte:
        case RecordPart::LowNibble:
            // Overwrites the whole byte, clearing whatever the high nibble held, so the high part
            // has to be written afterwards.
            byte = static_cast<uint8_t>(value);
            break;
        case RecordPart::HighNibble:
            // With 3 already stored as the low nibble, a value of 5 adds 0x50 and the byte becomes
            // 0x53. The cast cuts off what the shift pushes past bit 7, so 0xFFFF adds 0xF0.
            byte |= static_cast<uint8_t>(value << 4);
            break;
        case RecordPart::HighBits:
            // The value already stands in bits 4-7, so it is not shifted. Any low bits in it would
            // be ORed into the neighbouring low nibble.
            byte |= static_cast<uint8_t>(value);
            break;
    }
}

// For a position this is the degree list whatever the servo unit is; SettingMillisecondsText
// covers the other unit. The switch has no default, so a compiler can warn when a new ChoiceFill
// is not handled.
const OptionList* SettingOptions(const SettingRow& setting, const DeviceListEntry& device) {
    switch (setting.fill) {
        case ChoiceFill::Device:
            return device.List(setting.device);
        case ChoiceFill::WithDevice:
        case ChoiceFill::Fixed:
        case ChoiceFill::Position:
        case ChoiceFill::MainWindow:
            return setting.list;
        case ChoiceFill::None:
        case ChoiceFill::DeviceName:
        case ChoiceFill::ServoUnitMenu:
            break;
    }
    return nullptr;
}

std::optional<std::string> SettingChoiceText(const SettingRow& setting, uint16_t value,
                                             const DeviceListEntry& device) {
    switch (setting.fill) {
        case ChoiceFill::DeviceName:
            // Here the value is the 16-bit pattern of the id, so a negative id has to be passed as
            // its unsigned equivalent.
            return DeviceNameText(value);
        case ChoiceFill::ServoUnitMenu:
            return ServoUnitText(value);
        default:
            // A setting without choices, such as a slider, gets a null list from SettingOptions
            // and so ends up with no text.
            return ListText(SettingOptions(setting, device), value, setting.unit);
    }
}

std::optional<std::string> SettingMillisecondsText(const SettingRow& setting, uint16_t value) {
    if (setting.fill != ChoiceFill::Position) {
        return std::nullopt;
    }
    // The stored number is the same in both units, so it is looked up unconverted in the
    // millisecond list.
    return ListText(&PositionMsOptions, value, kMillisecondsSuffix);
}

}  // namespace zelvo
