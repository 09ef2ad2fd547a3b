#include "settings/choice_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/templates.h"
#include "settings/option_tables.h"
#include "settings/servo_units.h"
#include "settings/settings_forms_fixture.h"

namespace zelvo {
namespace {

using test::SettingsForms;

constexpr uint16_t kLockChoice = 0xC718;
constexpr uint16_t kMethodChoice = 0xC002;

std::vector<std::string> Texts(const Form& form, uint16_t id) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < form.ItemCount(id); ++i) {
        texts.push_back(*form.ItemText(id, i));
    }
    return texts;
}

TEST(FillChoiceList, SuffixOnlyForTextsStartingBelowCapitalA) {
    // "±" is UTF-8 0xC2 0xB1: its lead byte is negative as a signed char.
    constexpr OptionEntry kRows[] = {
        {0, "None"},
        {10, "-140"},
        {150, "0"},
        {7,
         "\u00B1"
         "5"},
        {129, "Burst"},
        {65535, "@"},
    };
    const OptionList list{"test", 0, kRows};
    SettingsForms forms;
    Form& page = forms.Page(1);
    page.ClearItems(kLockChoice);
    FillChoiceList(page, kLockChoice, &list, "\u00B0");
    EXPECT_EQ(Texts(page, kLockChoice), (std::vector<std::string>{"None", "-140\u00B0", "0\u00B0",
                                                                  "\u00B1"
                                                                  "5\u00B0",
                                                                  "Burst", "@\u00B0"}));
    EXPECT_EQ(page.ItemData(kLockChoice, 5), 65535);
    EXPECT_EQ(page.GetSelection(kLockChoice), 0);

    // Without a list the choice stays empty and nothing is selected.
    page.ClearItems(kLockChoice);
    FillChoiceList(page, kLockChoice, nullptr, "\u00B0");
    EXPECT_EQ(page.ItemCount(kLockChoice), 0);
    EXPECT_EQ(page.GetSelection(kLockChoice), kFormError);
}

// A value no item carries is kept and shown raw, never replaced; an empty choice stays empty.
TEST(SelectValue, SelectsTheFirstMatchOrKeepsTheValueShownRaw) {
    SettingsForms forms;
    Form& page = forms.Page(2);  // row 2, "Any (Uses servo control only)": methods 3 and 9
    const int32_t offered = page.ItemCount(kMethodChoice);
    struct Case {
        uint16_t value;
        int32_t index;
        const char* shown;
    };
    for (const Case& c : {Case{9, 1, nullptr}, Case{3, 0, nullptr}, Case{1, offered, "0x0001"},
                          Case{0xFFFF, offered + 1, "0xFFFF"}}) {
        EXPECT_EQ(SelectValue(page, kMethodChoice, c.value), c.index) << c.value;
        EXPECT_EQ(page.GetSelection(kMethodChoice), c.index) << c.value;
        EXPECT_EQ(static_cast<uint16_t>(page.ItemData(kMethodChoice, c.index)), c.value);
        if (c.shown != nullptr) {
            EXPECT_EQ(page.ItemText(kMethodChoice, c.index), c.shown);
        }
    }
    // Row 0 offers no methods: nothing is selected.
    EXPECT_EQ(SelectValue(forms.Page(0), kMethodChoice, 3), kFormError);
    EXPECT_EQ(forms.Page(0).GetSelection(kMethodChoice), kFormError);
}

TEST(FillPositionChoices, DegreesOrMillisecondsWithNoneBare) {
    SettingsForms forms;
    Form& main = forms.Main();
    struct Case {
        bool degrees;
        int32_t count;
        const char* second;
        const char* last;
    };
    for (const Case& c :
         {Case{true, 41, "-140\u00B0", "100\u00B0"}, Case{false, 29, "0.90ms", "2.30ms"}}) {
        FillPositionChoices(main, c.degrees);
        for (uint16_t code : {0xC718, 0xC019, 0xC71A, 0xC013, 0xC014}) {
            ASSERT_EQ(main.ItemCount(code), c.count) << code;
            EXPECT_EQ(main.ItemText(code, 0), "None");
            EXPECT_EQ(main.ItemText(code, 1), c.second);
            EXPECT_EQ(main.ItemText(code, c.count - 1), c.last);
            EXPECT_EQ(main.GetSelection(code), 0);
        }
    }
}

TEST(InitSettingsForms, EveryPagePreparedAndOnlyTheDefaultProfileFilledOnTheMainWindow) {
    SettingsForms forms;
    ASSERT_TRUE(forms.initialised);
    Form& main = forms.Main();
    EXPECT_EQ(main.ItemCount(kTabControlId), 7);
    EXPECT_EQ(Texts(main, kDefaultProfileChoiceId),
              (std::vector<std::string>{"#1", "#2", "#3", "#4", "#5", "#6", "#7"}));
    EXPECT_EQ(main.ItemData(kDefaultProfileChoiceId, 6), 6);
    EXPECT_EQ(main.GetSelection(kDefaultProfileChoiceId), 0);

    for (int set = 0; set < 7; ++set) {
        Form& page = forms.Page(set);
        EXPECT_EQ(forms.bank.records[set].Word(0), set + 1) << set;
        EXPECT_EQ(page.ItemCount(0xC000), 50) << set;
        EXPECT_EQ(forms.SelectedText(set, 0xC000), "- Not Selected -") << set;
        EXPECT_EQ(page.ItemCount(0xC006), 7) << set;  // the hold times, whatever the device
    }
    // The device-dependent lists come from the row that is the set's index.
    EXPECT_EQ(forms.Page(0).ItemCount(kMethodChoice), 0);
    EXPECT_EQ(Texts(forms.Page(2), kMethodChoice),
              (std::vector<std::string>{"Servo:CH2", "Servo:CH3"}));

    // Only the main window's sliders are set up; the lists that need a load or the unit switch
    // are still empty.
    EXPECT_EQ(main.Find(0x8721)->rangeMax, 255);
    EXPECT_EQ(forms.Page(1).Find(0x8721)->rangeMax, 100);
    EXPECT_EQ(main.ItemCount(kLockChoice), 0);
    EXPECT_EQ(main.ItemCount(0xC026), 0);

    // A second run would add tabs and pages again.
    EXPECT_FALSE(InitSettingsForms(forms.controls));
    EXPECT_EQ(main.ItemCount(kTabControlId), 7);
}

}  // namespace
}  // namespace zelvo
