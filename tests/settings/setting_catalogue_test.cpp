/*
 * Checks that the setting catalogue is consistent with itself and with everything that relies on
 * it: script names, control codes, slots, option lists, the layout of the profile record and the
 * window. Most tests walk the catalogue's rows and compare each with a lookup or a derived list
 * such as ScriptedSettings, RecordSettings or BankSettings. The later ones load records into real
 * forms and compare the items and enabled states found there with what the catalogue says. A new
 * or changed row therefore has to agree with its lookups, its record bits and its control at once.
 */
#include "settings/setting_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "settings/choice_lists.h"
#include "settings/profile_sets.h"
#include "settings/servo_units.h"
#include "settings/settings_forms_fixture.h"

namespace zelvo {
namespace {

using test::RecordBuilder;
using test::SettingsForms;

constexpr int16_t kCanonCommon = 16385;  // "Canon PowerShot (Common)"

// Gives the number of record bytes a part touches. Nibbles fall under the default and count as one
// whole byte; their mask tells which half is used.
size_t RecordBytes(RecordPart part) {
    switch (part) {
        case RecordPart::None:
            return 0;
        case RecordPart::Word:
        case RecordPart::SignedWord:
            return 2;
        default:
            return 1;
    }
}

// The record's bits each setting of a set takes, by byte; a clash names both settings.
void ExpectNoOverlap(SetScope without) {
    // Both vectors have one entry per record byte: the bits claimed so far, and the setting that
    // claimed some of them last, for the failure message.
    std::vector<uint8_t> taken(ProfileSet::kSize, 0);
    std::vector<std::string_view> owner(ProfileSet::kSize);
    for (const SettingRow& setting : SettingCatalogue()) {
        // Settings of the excluded scope are left out because Set #1 and the other sets may use
        // the same bytes differently; each kind of set has to be free of clashes on its own.
        if (!setting.InRecord() || setting.sets == without) {
            continue;
        }
        const uint16_t mask = setting.RecordMask();
        for (size_t i = 0; i < RecordBytes(setting.part); ++i) {
            // Takes the mask apart low byte first, so byte i of a word is checked against bits 8i
            // to 8i+7. Two settings may share a byte if their bits differ: masks 0x0F and 0xF0
            // pass, 0x0F and 0x18 clash on 0x08.
            const auto bits = static_cast<uint8_t>(mask >> (8 * i));
            const size_t at = setting.offset + i;
            EXPECT_EQ(taken[at] & bits, 0) << setting.name << " overlaps " << owner[at];
            taken[at] |= bits;
            owner[at] = setting.name;
        }
    }
}

TEST(SettingCatalogue, NamesAreUniqueAndWrittenAsScriptsTypeThem) {
    std::set<std::string_view> names;
    std::set<std::string_view> fieldNames;
    for (const SettingRow& setting : SettingCatalogue()) {
        EXPECT_TRUE(names.insert(setting.name).second) << setting.name;
        EXPECT_TRUE(std::ranges::all_of(setting.name, [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        })) << setting.name;
        // Field names need to be unique only among settings that are held in the record.
        if (setting.InRecord()) {
            EXPECT_TRUE(fieldNames.insert(setting.fieldName).second) << setting.fieldName;
        }
        // Comparing addresses shows that the lookup returns the catalogue's own row and not a
        // copy, which other tests here rely on when they compare pointers.
        EXPECT_EQ(FindSetting(setting.name), &setting);
    }
    EXPECT_EQ(FindSetting("HoldTime"), nullptr);  // the record's name is not a script name
}

TEST(SettingCatalogue, ScriptedSettingsKeepTheWindowsOrder) {
    std::vector<std::string_view> names;
    for (const SettingRow* setting : ScriptedSettings()) {
        names.push_back(setting->name);
    }
    const std::vector<std::string_view> expected = {
        "lock-position",  "unlock-position", "hold-time",      "ch1-mode",     "ch1-position-1",
        "ch1-position-2", "default-profile", "cutoff-voltage", "startup-delay"};
    EXPECT_EQ(names, expected);
    for (size_t i = 0; i < ScriptedSettings().size(); ++i) {
        // scriptOrder counts from 1, so lock-position at index 0 has 1 and startup-delay at index
        // 8 has 9.
        EXPECT_EQ(ScriptedSettings()[i]->scriptOrder, i + 1) << names[i];
    }
}

TEST(SettingCatalogue, CodesAndSlotsAgree) {
    std::set<uint8_t> slots;
    for (const SettingRow& setting : SettingCatalogue()) {
        // A code of 0 means the setting has no control. Any other code must decode to the same
        // slot as the row names, so the slot has to exist before it is compared.
        if (setting.code != 0) {
            ASSERT_TRUE(setting.hasSlot) << setting.name;
            EXPECT_EQ(DecodeSettingCode(setting.code).slot, setting.slot) << setting.name;
        }
        if (setting.hasSlot) {
            EXPECT_LT(setting.slot, kSettingSlotCount) << setting.name;
            // Two settings sharing a slot would overwrite each other and make the lookup by slot
            // ambiguous.
            EXPECT_TRUE(slots.insert(setting.slot).second) << setting.name;
            EXPECT_EQ(SettingOfSlot(setting.slot), &setting);
        }
    }
    // The last slot belongs to no setting, which covers the lookup's answer for an unassigned
    // slot.
    EXPECT_EQ(SettingOfSlot(kSettingSlotCount - 1), nullptr);
}

TEST(SettingCatalogue, EveryListItNamesExists) {
    const auto lists = AllOptionLists();
    for (const SettingRow& setting : SettingCatalogue()) {
        // How a choice is filled decides where its list comes from. The first four kinds name one
        // list in the row itself, which must be registered under its own name; Device takes the
        // list from the selected device; the remaining kinds must name none.
        switch (setting.fill) {
            case ChoiceFill::WithDevice:
            case ChoiceFill::Fixed:
            case ChoiceFill::Position:
            case ChoiceFill::MainWindow:
                ASSERT_NE(setting.list, nullptr) << setting.name;
                EXPECT_NE(std::ranges::find(lists, setting.list), lists.end()) << setting.name;
                EXPECT_EQ(FindOptionList(setting.list->name), setting.list) << setting.name;
                break;
            case ChoiceFill::Device: {
                // Some device offers the list, and it is among the known lists.
                bool offered = false;
                for (const DeviceListEntry& device : DeviceList()) {
                    const OptionList* list = SettingOptions(setting, device);
                    // A device may lack the list for a setting, so null is accepted as long as at
                    // least one device offers it.
                    if (list != nullptr) {
                        offered = true;
                        EXPECT_NE(std::ranges::find(lists, list), lists.end()) << setting.name;
                    }
                }
                EXPECT_TRUE(offered) << setting.name;
                break;
            }
            default:
                EXPECT_EQ(setting.list, nullptr) << setting.name;
                break;
        }
    }
}

TEST(SettingCatalogue, TheRecordHoldsEveryFieldOnceAndInside) {
    for (const SettingRow& setting : SettingCatalogue()) {
        if (setting.InRecord()) {
            // A field may end exactly at the record's end: a two-byte field fits at kSize - 2 but
            // not at kSize - 1.
            EXPECT_LE(setting.offset + RecordBytes(setting.part), ProfileSet::kSize)
                << setting.name;
        }
    }
    // The argument is the scope to leave out, so excluding the other sets' settings checks the
    // layout of Set #1, and the reverse.
    ExpectNoOverlap(SetScope::OtherSets);  // Set #1
    ExpectNoOverlap(SetScope::FirstSet);   // Sets #2..#7
}

TEST(SettingCatalogue, RecordSettingsAreThePerSetSlotsWithLowNibblesFirst) {
    std::set<size_t> lowNibbles;
    for (const SettingRow* setting : RecordSettings()) {
        EXPECT_TRUE(setting->hasSlot && setting->InRecord()) << setting->name;
        EXPECT_EQ(setting->sets, SetScope::EverySet) << setting->name;
        if (setting->part == RecordPart::LowNibble) {
            lowNibbles.insert(setting->offset);
        }
        if (setting->part == RecordPart::HighNibble) {
            // Only low nibbles met earlier in the loop are in the set, so a high nibble listed
            // ahead of its low half fails even if that half follows later.
            EXPECT_TRUE(lowNibbles.contains(setting->offset)) << setting->name;
        }
    }
    // The bank-wide values and what only the record holds are packed apart.
    for (const char* name : {"default-profile", "servo-unit", "device-code", "set-number"}) {
        EXPECT_EQ(std::ranges::find(RecordSettings(), FindSetting(name)), RecordSettings().end())
            << name;
    }
    const std::vector<const SettingRow*> bank(BankSettings().begin(), BankSettings().end());
    // Vectors are compared, so the order of the two bank-wide settings counts as well as their
    // presence.
    EXPECT_EQ(bank, (std::vector<const SettingRow*>{FindSetting("default-profile"),
                                                    FindSetting("servo-unit")}));
}

TEST(SettingCatalogue, PositionsAreTheChoicesTheUnitSwitchRefills) {
    std::set<SettingCode> positions;
    for (const SettingRow& setting : SettingCatalogue()) {
        if (setting.fill == ChoiceFill::Position) {
            positions.insert(setting.code);
        }
    }
    // Equality works both ways: a position missing from the unit switch would keep its old texts,
    // and a choice listed there without being a position would be refilled wrongly.
    EXPECT_EQ(positions, std::set<SettingCode>(std::begin(kServoPositionChoices),
                                               std::end(kServoPositionChoices)));
}

// One value as it is stored, with the texts expected for it. Stored values are raw:
// default-profile counts from 0, so 2 reads "#3", while delay-before and cutoff-voltage hold
// tenths, so 15 reads "1.5 s" and 33 reads "3.3 V".
struct KnownText {
    const char* name;
    uint16_t value;
    // Empty when the value has no choice text, either because the list lacks it or because the
    // setting has no choices.
    std::optional<std::string> text;
    // Empty unless the setting is a position that the millisecond list also carries.
    std::optional<std::string> ms;
};

// As `show` prints them.
const KnownText kKnownTexts[] = {
    {"lock-position", 150, "0\u00B0", "1.50ms"},
    {"unlock-position", 10, "-140\u00B0", std::nullopt},  // not in the millisecond list
    {"pan-step", 10, "-140\u00B0", std::nullopt},         // degrees only
    {"hold-time", 56, "1 sec", std::nullopt},
    {"default-profile", 2, "#3", std::nullopt},
    {"ch1-mode", 5, "Output: PWM", std::nullopt},
    {"delay-before", 15, "1.5 s", std::nullopt},
    {"cutoff-voltage", 33, "3.3 V", std::nullopt},
    {"iso-speed", 72, "100", std::nullopt},
    {"aperture", 0, std::nullopt, std::nullopt},  // 0 is not among its rows
    {"device-id", static_cast<uint16_t>(kCanonCommon), "Canon PowerShot (Common)", std::nullopt},
    {"device-id", 0xFFFD, "Any (Uses servo control only)", std::nullopt},
    {"device-id", 12345, std::nullopt, std::nullopt},
    {"servo-unit", 0, "Milliseconds", std::nullopt},
    {"servo-unit", 16, "Degrees, Gear ratio 1:1", std::nullopt},
    {"servo-unit", 32, std::nullopt, std::nullopt},
    {"option-flags", 0, std::nullopt, std::nullopt},
    {"ch1-apply-time", 0, std::nullopt, std::nullopt},
};

TEST(SettingCatalogue, ChoiceTextsReadAsShowPrintsThem) {
    // Some lists depend on the device, so the whole table is read against this one entry.
    const DeviceListEntry& canon = DeviceList()[FindDeviceIndex(kCanonCommon)];
    for (const KnownText& known : kKnownTexts) {
        const SettingRow* setting = FindSetting(known.name);
        ASSERT_NE(setting, nullptr) << known.name;
        EXPECT_EQ(SettingChoiceText(*setting, known.value, canon), known.text)
            << known.name << ' ' << known.value;
        EXPECT_EQ(SettingMillisecondsText(*setting, known.value), known.ms)
            << known.name << ' ' << known.value;
    }
}

// Every item the window fills, on the main window and on a camera's page, reads as the catalogue
// reads its value.
TEST(SettingCatalogue, ChoiceTextsAreTheWindowsItems) {
    SettingsForms forms;
    ASSERT_TRUE(forms.initialised);
    // The default records go in first; the camera record then replaces the one at index 2, so that
    // page offers the camera's own choices.
    ASSERT_TRUE(LoadProfileSets(forms.bank, DefaultProfileRecords(), forms.controls));
    ASSERT_TRUE(
        LoadProfileSet(forms.bank, RecordBuilder(kCanonCommon, 1, 16).Bytes(), 2, forms.controls));
    for (const int set : {0, 2}) {
        const Form& page = forms.Page(set);
        // The slot holds the device id unsigned; the cast restores negative ids, such as 0xFFFD to
        // -3, before the lookup.
        const DeviceListEntry& device =
            DeviceList()[FindDeviceIndex(static_cast<int16_t>(forms.bank.slots[set][0]))];
        size_t checked = 0;
        for (const SettingRow& setting : SettingCatalogue()) {
            // Skips settings with no control, no choices or a device name, and those whose control
            // this page does not have.
            if (setting.code == 0 || setting.fill == ChoiceFill::None ||
                setting.fill == ChoiceFill::DeviceName || !page.Has(setting.code)) {
                continue;
            }
            for (int32_t i = 0; i < page.ItemCount(setting.code); ++i) {
                const auto value = static_cast<uint16_t>(page.ItemData(setting.code, i));
                const OptionList* list = SettingOptions(setting, device);
                ASSERT_NE(list, nullptr) << setting.name;
                // Lists may offer a value twice; the first row is the one shown.
                const auto first = std::ranges::find(*list, value, &OptionEntry::value);
                if (first == list->end()) {
                    // A loaded value the list lacks, kept as the last item and shown raw.
                    EXPECT_EQ(i, page.ItemCount(setting.code) - 1) << setting.name;
                    EXPECT_EQ(page.ItemText(setting.code, i), KeptValueText(value));
                    EXPECT_EQ(forms.bank.slots[set][setting.slot], value) << setting.name;
                } else if (first - list->begin() == i) {
                    // Only the first row with a value is compared. If rows 2 and 5 both held it,
                    // item 5 would find row 2 and be passed over, since its own text may differ
                    // from the one shown.
                    EXPECT_EQ(SettingChoiceText(setting, value, device),
                              page.ItemText(setting.code, i))
                        << "set " << set << ' ' << setting.name << " item " << i;
                    ++checked;
                }
            }
        }
        // Guards against a pass in which the skips above left almost nothing to compare.
        EXPECT_GT(checked, 100u) << "set " << set;
    }
}

// On Set #1 the board family alone decides the settings it marks; the others are always offered.
TEST(SettingCatalogue, BoardFamilySettingsFollowTheBoard) {
    for (const char type : {'R', 'U', 'B'}) {
        // Each board type gets its own forms, so no enabled state carries over from the previous
        // one.
        SettingsForms forms(type);
        ASSERT_TRUE(LoadProfileSets(forms.bank, DefaultProfileRecords(), forms.controls));
        for (const SettingRow* setting : ScriptedSettings()) {
            const bool enabled = forms.Main().IsEnabled(setting->code);
            if (setting->enabledBy == EnabledBy::BoardFamily) {
                // Settings tied to the board family are disabled on type U and enabled on R and B.
                // Settings enabled by any other condition are not checked in this loop.
                EXPECT_EQ(enabled, type != 'U') << type << ' ' << setting->name;
            } else if (setting->enabledBy == EnabledBy::Always) {
                EXPECT_TRUE(enabled) << type << ' ' << setting->name;
            }
        }
    }
}

}  // namespace
}  // namespace zelvo
