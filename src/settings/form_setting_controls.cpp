/*
 * Keeps the controls of the set pages and the setting slots in step, in both directions.
 * RefreshSetting carries a slot's value out to the check boxes, sliders, labels and choices that
 * show it and applies the rules tied to them; HandleSettingCommand carries a user's change back
 * into the slot and then refreshes what depends on it. Both work from setting codes, which hold
 * slot, shift and kind, so a control's id alone tells which slot it edits. The servo unit in Set
 * #1's slots is shared state: it decides how every page's value labels are worded, so it must be
 * stored before labels are refreshed.
 */
#include "settings/form_setting_controls.h"

#include <algorithm>
#include <vector>

#include "devicelink/board_identity.h"
#include "form/camera_controls.h"
#include "form/parachute_controls.h"
#include "form/templates.h"
#include "settings/choice_lists.h"
#include "settings/control_modes.h"
#include "settings/servo_units.h"
#include "settings/setting_layouts.h"
#include "settings/setting_rules.h"
#include "settings/setting_slots.h"

namespace zelvo {
namespace {

constexpr SettingCode kFirstCheckBoxCommand = 0x400D;
constexpr SettingCode kLastCheckBoxCommand = 0x780D;
// Only these choices store their value; the slots above hold the bank-wide unit and values no
// choice edits.
constexpr uint8_t kChoiceSlotLimit = 114;

// False both for an id the page lacks and for one that belongs to another kind of control. The
// refresh loops depend on this to pass over codes that have no matching control on the page.
bool IsKind(const Form& window, uint16_t id, ControlKind kind) {
    const Control* control = window.Find(id);
    return control != nullptr && control->kind == kind;
}

SettingCode LabelCode(uint8_t slot) {
    return EncodeSettingCode(slot, 0, 7, SettingKind::Label);
}

bool IsCheckBoxSettingCode(uint16_t id) {
    const SettingCodeFields field = DecodeSettingCode(id);
    return field.kind == SettingKind::CheckBox && field.NamesSetting();
}

// Walks the main menu, then the buttons of the two dialog templates, and keeps the ids that decode
// as check box settings. Popup entries are left out, and an id met twice is stored once.
std::vector<SettingCode> FindCommandsAmongCheckBoxCodes() {
    std::vector<SettingCode> commands;
    const auto add = [&](uint16_t id) {
        if (IsCheckBoxSettingCode(id) && std::ranges::find(commands, id) == commands.end()) {
            commands.push_back(id);
        }
    };
    for (const MenuEntryTemplate& entry : MainMenuTemplate().entries) {
        if (!entry.popup) {
            add(entry.id);
        }
    }
    for (const DialogTemplate* dialog : {&MainWindowTemplate(), &SetPageTemplate()}) {
        for (const ControlTemplate& control : dialog->controls) {
            if (control.kind == ControlKind::Button) {
                add(control.id);
            }
        }
    }
    return commands;
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid.
const std::vector<SettingCode>& CommandsAmongCheckBoxCodes() {
    static const std::vector<SettingCode> commands = FindCommandsAmongCheckBoxCodes();
    return commands;
}

FormSettingControls::FormSettingControls(SetPages& pages, ProfileBank& bank,
                                         const BoardIdentity& board)
    : pages_(pages), bank_(bank), board_(board) {}

void FormSettingControls::PrepareSetPage(int set) {
    if (Form* window = pages_.Page(set)) {
        FillDeviceListChoice(*window, static_cast<size_t>(set));
    }
}

void FormSettingControls::FillDeviceChoices(int set, size_t deviceRow) {
    if (Form* window = pages_.Page(set)) {
        // The zelvo:: qualifier is required: without it the name would find this member function
        // instead of the free function.
        zelvo::FillDeviceChoices(*window, deviceRow);
    }
}

void FormSettingControls::FillFixedChoices(int set) {
    if (Form* window = pages_.Page(set)) {
        zelvo::FillFixedChoices(*window);
    }
}

// Reads the bank's first set whatever page is being refreshed. Any stored value other than
// kServoUnitMilliseconds counts as degrees.
bool FormSettingControls::DegreesShown() const {
    return bank_.slots[0][kSlotServoUnitFlag] != kServoUnitMilliseconds;
}

void FormSettingControls::RefreshSetting(int set, SettingSlots& slots, uint8_t slot,
                                         unsigned flags) {
    Form* window = pages_.Page(set);
    // The slot check must come before the helpers run, because they index `slots` with it
    // directly.
    if (window == nullptr || slot >= kSettingSlotCount) {
        return;
    }
    if (flags & kRefreshCheckBoxes) {
        RefreshCheckBoxes(*window, slots, slot);
        if (slot == kSlotOptionFlags) {
            // Added before kRefreshLabels is tested below, so the pan range rules run in this same
            // call, after the option flag rules.
            flags |= kRefreshLabels;
        }
    }
    if (flags & kRefreshSliders) {
        RefreshSliders(*window, slots, slot);
    }
    if (flags & kRefreshLabels) {
        RefreshLabelsAndChoices(*window, slots, slot);
    }
}

void FormSettingControls::RefreshCheckBoxes(Form& window, SettingSlots& slots, uint8_t slot) {
    for (SettingCode code : CodesOfSlot(slot, SettingKind::CheckBox)) {
        if (!IsKind(window, code, ControlKind::CheckBox)) {
            continue;
        }
        const SettingCodeFields field = DecodeSettingCode(code);
        // Width 1 and shift 3 give (2 - 1) << 3 = 0x0008, so a slot value of 0x000A checks the
        // box. For a wider field, one set bit is enough to check it.
        const unsigned mask = ((1u << field.Width()) - 1u) << field.shift;
        window.SetCheck(code, (slots[slot] & mask) != 0);
    }
    if (slot == kSlotControlMode) {
        ShowSbusLayout(window, slots[kSlotControlMode] == control_mode::kSbus);
    } else if (slot == kSlotOptionFlags) {
        ApplyOptionFlagRules(window, slots);
    } else if (slot == kSlotServoUnitFlag) {
        // The unit's check marks are in the main window's menu, so they are set there even when
        // `window` is another page. The two conditions are opposites, which leaves exactly one
        // item checked.
        Form& main = pages_.MainWindow();
        main.CheckMenuItem(kMillisecondsCommand, slots[slot] == kServoUnitMilliseconds);
        main.CheckMenuItem(kDegreesCommand, slots[slot] != kServoUnitMilliseconds);
    }
}

// A slider only shows its slot: what the user drags is not read back, so the position may be cut
// to the slider's range (the set pages' sliders keep the range of a fresh control).
void FormSettingControls::RefreshSliders(Form& window, const SettingSlots& slots, uint8_t slot) {
    for (SettingCode code : CodesOfSlot(slot, SettingKind::Slider)) {
        if (IsKind(window, code, ControlKind::Slider)) {
            window.SetPos(code, slots[slot]);
        }
    }
}

void FormSettingControls::RefreshLabelsAndChoices(Form& window, SettingSlots& slots, uint8_t slot) {
    // The option flags get the pan range rules in place of a value label. For other slots, a label
    // is written only when ValueLabelText returns a text; otherwise it stays as it was.
    if (slot == kSlotOptionFlags) {
        ApplyPanRangeRules(window, slots);
    } else if (auto text = ValueLabelText(slot, slots[slot], DegreesShown())) {
        window.SetText(LabelCode(slot), *text);
    }
    if (slot == kSlotControlMode) {
        // The callback is handed to the rules, which decide whether the mode needs the board's
        // messages; merely refreshing this slot does not switch them on here.
        ApplyControlModeRules(window, slots, [this] { SwitchDeviceMessagesOn(); });
    } else if (slot == kSlotCutoffVoltage) {
        window.Enable(kCutoffVoltageChoice,
                      IsTypeR(board_) || IsTypeCtoF(board_) || IsTypeBIW(board_));
    }
    for (SettingCode code : CodesOfSlot(slot, SettingKind::Choice)) {
        if (!IsKind(window, code, ControlKind::Choice)) {
            continue;
        }
        // The choice is selected from the slot before its rules run. Both steps are skipped when
        // the page lacks the control, so ApplyChoiceRules is not reached for such a page.
        SelectValue(window, code, slots[slot]);
        ApplyChoiceRules(window, slots, slot);
    }
}

void FormSettingControls::SwitchDeviceMessagesOn() {
    pages_.MainWindow().SetCheck(kGetMessagesCheckBoxId, true);
    // The hook is optional; calling an empty std::function would throw std::bad_function_call.
    if (deviceMessagesOn_) {
        deviceMessagesOn_();
    }
}

bool FormSettingControls::HandleSettingCommand(int set, SettingSlots& slots, SettingCode code) {
    Form* window = pages_.Page(set);
    const std::vector<SettingCode>& commands = CommandsAmongCheckBoxCodes();
    // The command list is consulted before the code is decoded, since these buttons and menu items
    // would pass the check box test below and change a bit in a slot.
    if (window == nullptr || std::ranges::find(commands, code) != commands.end()) {
        return false;
    }
    const SettingCodeFields field = DecodeSettingCode(code);
    if (field.kind == SettingKind::CheckBox && code >= kFirstCheckBoxCommand &&
        code <= kLastCheckBoxCommand && field.NamesSetting()) {
        if (!IsKind(*window, code, ControlKind::CheckBox)) {
            return false;
        }
        // Only this one bit changes and the slot's other flags survive: shift 3 sets with 0x0008
        // and clears with 0xFFF7.
        const auto bit = static_cast<uint16_t>(1u << field.shift);
        if (window->IsChecked(code)) {
            slots[field.slot] |= bit;
        } else {
            slots[field.slot] &= static_cast<uint16_t>(~bit);
        }
        // The box already shows its new state, so only the slot's sliders, labels and choices are
        // refreshed.
        RefreshSetting(set, slots, field.slot, kRefreshSliders | kRefreshLabels);
        return true;
    }
    if (field.kind == SettingKind::Choice && field.slot < kChoiceSlotLimit) {
        if (!IsKind(*window, code, ControlKind::Choice)) {
            return false;
        }
        // Nothing selected stores 0xFFFF, the low half of the error answer.
        slots[field.slot] =
            static_cast<uint16_t>(window->ItemData(code, window->GetSelection(code)));
        // These three choices influence other controls, so the dependent slots are refreshed from
        // the value just stored. For the method, the check box refresh of the option flags also
        // brings in their label refresh. Other choices need nothing more, as the control already
        // shows the selection.
        switch (code) {
            case kProgramChoice:
                RefreshSetting(set, slots, 1, kRefreshLabels);
                break;
            case kMethodChoice:
                RefreshSetting(set, slots, kSlotOptionFlags, kRefreshCheckBoxes);
                RefreshSetting(set, slots, 1, kRefreshLabels);
                break;
            case kModeChoice:
                RefreshSetting(set, slots, kSlotControlMode, kRefreshLabels);
                RefreshSetting(set, slots, 33, kRefreshLabels);
                break;
            default:
                break;
        }
        return true;
    }
    return false;
}

bool FormSettingControls::SelectServoUnit(SettingCode code) {
    if (!IsServoUnitCommand(code)) {
        return false;
    }
    SettingSlots& slots = bank_.slots[0];
    // The unit is stored before any refresh because the label texts ask DegreesShown, which reads
    // this slot.
    slots[kSlotServoUnitFlag] = ServoUnitOfCommand(code);
    RefreshSetting(0, slots, kSlotServoUnitFlag, kRefreshCheckBoxes);
    for (int slot = kFirstServoSlot; slot <= kLastServoSlot; ++slot) {
        RefreshSetting(0, slots, static_cast<uint8_t>(slot), kRefreshSliders | kRefreshLabels);
    }
    ShowPositionsIn(0, slots, DegreesShown());
    return true;
}

void FormSettingControls::ShowPositionsIn(int set, SettingSlots& slots, bool degrees) {
    Form* window = pages_.Page(set);
    if (window == nullptr) {
        return;
    }
    // The list is refilled first, so that each refresh below selects its slot's value among the
    // new rows. `degrees` picks only the list; value labels still follow DegreesShown.
    FillPositionChoices(*window, degrees);
    for (SettingCode code : kServoPositionChoices) {
        RefreshSetting(set, slots, DecodeSettingCode(code).slot, kRefreshLabels);
    }
}

}  // namespace zelvo
