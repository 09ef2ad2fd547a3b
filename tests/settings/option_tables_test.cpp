/*
 * Pins the fixed option tables and the device list to known sizes, codes and texts, so that a
 * changed, lost or moved row fails a test. Sizes and sample rows are checked first, and the number
 * of tables visited is compared with the registry so that a new table needs a case here. Lists
 * built by a rule are recomputed row by row, while device rows are checked by the address of the
 * table they point to. The remaining tests look devices up by id and tables up by name. The tests
 * share nothing but the constant tables, so they can run in any order.
 */
#include "settings/option_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace zelvo {
namespace {

using namespace device_options;

// One expected row: its zero-based position in the list, the code it carries and its exact text.
// The position counts, because moving a row without changing it also fails.
struct Sample {
    size_t index;
    uint16_t value;
    std::string_view text;
};

// One list with its expected length. Sample positions must stay below that length, since the
// length check is what guards the indexing.
struct ListCase {
    const OptionList* list;
    size_t size;
    std::vector<Sample> samples;  // first, last and rows worth a look
};

TEST(OptionTables, ListSizesAndSampleRows) {
    // Codes need not ascend or be unique. WhiteBalanceA ends with 7 and then 6, and code 45 stands
    // at rows 14 and 41 of ControlModeOptions.
    const ListCase cases[] = {
        {&IsoA, 6, {{0, 65535, "Default"}, {5, 88, "400"}}},
        {&IsoB, 6, {{2, 64, "80"}, {5, 88, "400"}}},
        {&IsoC, 12, {{2, 56, "25"}, {11, 128, "12800"}}},
        {&IsoD, 20, {{0, 0, "Auto"}, {19, 6400, "6400"}}},
        {&ProgramA, 5, {{3, 4, "'M' settings (Set on field)"}, {4, 255, "Vantrix settings"}}},
        {&ProgramB, 4, {{3, 255, "Vantrix settings"}}},
        {&ProgramC, 1, {{0, 1, "Auto"}}},
        {&ProgramD, 5, {{0, 1, "Program AE"}, {4, 255, "Vantrix settings"}}},
        {&ProgramE,
         5,
         {{0, 2, "Program AE"}, {1, 4, "Shutter priority"}, {3, 1, "'M' settings (Set on field)"}}},
        {&ApertureA, 24, {{0, 16, "1.4"}, {23, 80, "22"}}},
        {&ApertureB, 18, {{0, 320, "3.2"}, {17, 2200, "22"}}},
        {&ApertureC, 21, {{0, 392, "1.7"}, {20, 2048, "16"}}},
        {&FocusA, 8, {{0, 0, "AF not in use"}, {7, 50, "AF is in use (focus time 5 sec)"}}},
        {&FocusB,
         5,
         {{0, 65535, "At shoot"},
          {4, 32, "Re-focus/lock controllable by Channel0 (pulse width sense only)"}}},
        {&ZoomA, 6, {{1, 32771, "Zoom/Roll Servo: CH3"}, {5, 32864, "-> Manual Focus Control"}}},
        {&ZoomB, 8, {{7, 7, "4.0"}}},
        {&ZoomC, 12, {{7, 7, "4"}, {11, 11, "6"}}},
        {&ZoomD, 23, {{21, 21, "11"}, {22, 22, "12"}}},
        {&ZoomE, 7, {{6, 6, "3.5"}}},
        {&ZoomF, 13, {{11, 11, "6"}, {12, 18, "10"}}},
        {&MethodA, 3, {{0, 1, "USB/PTP"}, {2, 9, "Servo:CH3"}}},
        {&MethodB, 2, {{0, 3, "Servo:CH2"}, {1, 9, "Servo:CH3"}}},
        {&MethodC, 3, {{1, 17, "CHDK/PTP"}, {2, 10, "USB/CHDK+"}}},
        {&MethodD, 4, {{2, 35, "RP/PANA-Z1"}, {3, 6, "RP/E3"}}},
        {&MethodE, 2, {{1, 16, "LANC:USB/IR"}}},
        {&MethodF, 4, {{0, 2, "IR"}, {3, 9, "Servo:CH3"}}},
        {&MethodG, 4, {{1, 2, "IR"}}},
        {&MethodH, 5, {{4, 10, "USB/CHDK+"}}},
        {&MethodI, 4, {{3, 4, "USB/CHDK"}}},
        {&MethodJ, 5, {{4, 6, "PORT/E3"}}},
        {&MethodK, 7, {{6, 14, "USB/MUX1"}}},
        {&MethodL, 6, {{2, 50, "LANC+IR"}, {5, 16, "LANC:USB/IR"}}},
        {&MethodM, 1, {{0, 3, "Servo:CH2"}}},
        {&MethodN, 1, {{0, 13, "BACK-CON1"}}},
        {&MethodO, 5, {{4, 9, "Servo:CH3"}}},
        {&MethodP, 4, {{0, 1, "USB/PTP+RP"}, {3, 56, "WIFI+RP"}}},
        {&MethodQ, 1, {{0, 7, "PORT/VX"}}},
        {&MethodR, 2, {{1, 31, "RED/UART"}}},
        {&MethodS, 4, {{1, 11, "SW:CH3"}}},
        {&MethodT, 12, {{1, 104, "LANC+AV"}, {11, 55, "WIFI-M1"}}},
        {&MethodU, 1, {{0, 47, "RTC1-B"}}},
        {&MethodV, 13, {{0, 1, "USB/PTP"}, {12, 47, "RTC1-B"}}},
        {&WhiteBalanceA, 8, {{6, 7, "Fluorescent H"}, {7, 6, "Custom"}}},
        {&WhiteBalanceB, 10, {{3, 8, "Shadow"}, {9, 9, "Custom"}}},
        {&ImageSizeA, 6, {{4, 7, "Medium3"}, {5, 2, "Small"}}},
        {&ImageSizeB, 9, {{1, 12352, "L+RAW"}, {8, 34, "S/Normal"}}},
        {&QualityA, 4, {{3, 2, "Normal"}}},
        {&QualityB, 5, {{4, 4, "RAW"}}},
        {&ControlModeOptions,
         90,
         {{0, 1, "Manual: RC receiver (CH0=Shoot, CH1=Zoom, CH2=Alt)"},
          {11, 69, "RC receiver (CH0+3=Rec/Shoot, CH1+CH2=Zoom"},
          {14, 45, "Mikrokopter: (CH0=Record/Shoot, CH1=Zoom)"},
          {16, 104, "Parachute Kit: (CH0=433MHz Radio, CH1=RX, CH2=Servo)"},
          {25, 96, "S.BUS: (F1=Rec/AF/Shoot, F2=Zoom, F3=Av, F4=Tv, F5=ISO, F6=MF)"},
          {41, 45, "Mikrokopter FC SV2: CH0=Shoot"},
          {89, 127, "Reserved"}}},
        {&HoldTimeOptions, 7, {{0, 56, "1 sec"}, {5, 65534, "On"}, {6, 65535, "Toggle"}}},
        {&Ch1ModeOptions,
         4,
         {{0, 0, "Not Used"},
          {1, 161, "Input: External PWM Trigger (Trig: 1.7-2.5ms)"},
          {3, 5, "Output: PWM"}}},
        {&CutoffVoltageOptions,
         48,
         {{0, 0, "None"},
          {1, 30, "3.0 V"},
          {16, 45, "4.5 V"},
          {43, 72, "7.2 V"},
          {44, 80, "8.0 V"},
          {47, 90, "9.0 V"}}},
        {&StartupDelayOptions,
         65,
         {{0, 0, "None"},
          {16, 200, "10 min"},
          {17, 201, "1 hour"},
          {18, 202, "2 hours"},
          {64, 248, "48 hours"}}},
        {&PositionDegreeOptions,
         41,
         {{0, 0, "None"}, {1, 10, "-140"}, {20, 150, "0"}, {40, 250, "100"}}},
        {&PositionMsOptions, 29, {{0, 0, "None"}, {1, 90, "0.90"}, {28, 230, "2.30"}}},
        {&TotalShotsOptions,
         54,
         {{0, 0, "No Limit"}, {40, 40, "40"}, {41, 50, "50"}, {53, 10000, "10000"}}},
        {&IntervalOptions,
         56,
         {{0, 0, "Minimum"},
          {52, 41400, "11:30h"},
          {54, 65295, "1.5 sec"},
          {55, 65305, "2.5 sec"}}},
        {&DurationOptions, 52, {{0, 0, "-"}, {41, 960, "16 min"}, {51, 28800, "8 hours"}}},
        {&ApplyTimeOptions, 16, {{0, 10, "0.1"}, {10, 125, "1.25"}, {15, 250, "2.5"}}},
        {&ShotsAtStepOptions,
         28,
         {{10, 101, "100"},
          {16, 129, "Burst"},
          {26, 65,
           "HDR:TV \xC2\xB1"
           "1"},
          {27, 192, "MOVIE REC"}}},
        {&DelayOptions, 32, {{0, 0, "None"}, {1, 1, "0.1"}, {31, 200, "20"}}},
        {&SbusChannelOptions, 16, {{0, 0, "-"}, {15, 15, "15"}}},
        {&DefaultProfileOptions, 7, {{0, 0, "#1"}, {6, 6, "#7"}}},
        {&LancCommandOptions,
         769,
         {{0, 0xFFFF, "None"},
          {1, 0x1800, "0x1800"},
          {256, 0x18FF, "0x18FF"},
          {257, 0x2800, "0x2800"},
          {513, 0x1E00, "0x1E00"},
          {768, 0x1EFF, "0x1EFF"}}},
    };
    // Holds addresses, so a list entered twice among the cases counts once and cannot hide another
    // that was left out.
    std::set<const OptionList*> covered;
    for (const ListCase& c : cases) {
        covered.insert(c.list);
        // Stops the test on a wrong length, because the samples below would otherwise index past
        // the end of a shortened list.
        ASSERT_EQ(c.list->size(), c.size) << c.list->name;
        for (const Sample& sample : c.samples) {
            EXPECT_EQ((*c.list)[sample.index].value, sample.value)
                << c.list->name << " row " << sample.index;
            EXPECT_EQ((*c.list)[sample.index].text, sample.text)
                << c.list->name << " row " << sample.index;
        }
        // Runs over the whole list and not just the samples, so a blank entry in an unsampled row
        // is found too.
        for (const OptionEntry& row : *c.list) {
            EXPECT_FALSE(row.text.empty()) << c.list->name;
        }
    }
    // A list added to the registry without a case above makes the two counts differ.
    EXPECT_EQ(covered.size(), AllOptionLists().size());
}

TEST(OptionTables, ModeFortyFiveIsOfferedTwice) {
    // Collects the texts in table order. Code 45 alone cannot tell the two rows apart, so the
    // order decides which one a first-match search finds.
    std::vector<std::string_view> texts;
    for (const OptionEntry& row : ControlModeOptions) {
        if (row.value == 45) {
            texts.push_back(row.text);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string_view>{"Mikrokopter: (CH0=Record/Shoot, CH1=Zoom)",
                                                    "Mikrokopter FC SV2: CH0=Shoot"}));
}

TEST(OptionTables, RuleDefinedListsFollowTheirRules) {
    // Degrees: v - 150; milliseconds: v / 100 to two decimals.
    for (size_t i = 1; i < PositionDegreeOptions.size(); ++i) {
        const OptionEntry& row = PositionDegreeOptions[i];
        // The 16-bit value is widened to int before the subtraction, so row 1 gives 10 - 150 =
        // -140 instead of wrapping round.
        EXPECT_EQ(row.text, std::to_string(row.value - 150));
        // The step is 10 up to row 10 and 5 after it. Row 10 holds 100, row 20 holds 100 + 5 * 10
        // = 150, which reads "0", and row 40 holds 250, which reads "100". Row 0 is "None" and
        // stands outside the rule.
        EXPECT_EQ(row.value, i <= 10 ? 10 * i : 100 + 5 * (i - 10));
    }
    for (size_t i = 1; i < PositionMsOptions.size(); ++i) {
        const OptionEntry& row = PositionMsOptions[i];
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", row.value / 100.0);
        EXPECT_EQ(row.text, text);
        // The first step is 10, from 90 to 100, and the later ones are 5. Row 2 gives 100 and row
        // 28 gives 100 + 5 * 26 = 230, shown as "2.30". The unit is not part of the text.
        EXPECT_EQ(row.value, i == 1 ? 90 : 100 + 5 * (i - 2));
    }
    for (size_t i = 1; i < CutoffVoltageOptions.size(); ++i) {
        const OptionEntry& row = CutoffVoltageOptions[i];
        char text[16];
        std::snprintf(text, sizeof text, "%.1f V", row.value / 10.0);
        EXPECT_EQ(row.text, text);
        // The steps are uneven, with row 43 at 72 and row 44 at 80, so the values are held to a
        // rising order and not to a formula.
        EXPECT_GT(row.value, CutoffVoltageOptions[i - 1].value);
    }
    // Whole hours begin at row 17. Row 16 is still "10 min" with code 200, which makes row 17 "1
    // hour" with 201 and row 64 "48 hours" with 248.
    for (size_t i = 17; i < StartupDelayOptions.size(); ++i) {
        const int hours = static_cast<int>(i) - 16;
        EXPECT_EQ(StartupDelayOptions[i].value, 200 + hours);
        EXPECT_EQ(StartupDelayOptions[i].text,
                  std::to_string(hours) + (hours == 1 ? " hour" : " hours"));
    }
    for (size_t i = 1; i < LancCommandOptions.size(); ++i) {
        const OptionEntry& row = LancCommandOptions[i];
        // Room for "0x", four hex digits and the closing zero, which is seven characters for a
        // 16-bit value.
        char text[8];
        std::snprintf(text, sizeof text, "0x%02X", row.value);
        ASSERT_EQ(row.text, text) << i;
        // After "None" come three blocks of 256 codes whose low byte counts up from 0. Row 256
        // ends the first block with 0xFF, and row 257 starts the next at (257 - 1) % 256 = 0, in
        // agreement with 0x2800.
        ASSERT_EQ(row.value & 0xFF, (i - 1) % 256) << i;
    }
}

TEST(DeviceList, FiftyRowsWithTheirCodesAndLists) {
    const auto devices = DeviceList();
    ASSERT_EQ(devices.size(), 50u);
    // Ids are kept as int because some are negative. The count taken after the loop proves that no
    // two devices share an id, so a lookup by id has one answer.
    std::set<int> ids;
    for (size_t row = 0; row < devices.size(); ++row) {
        const DeviceListEntry& d = devices[row];
        ids.insert(d.id);
        EXPECT_LE(d.name.size(), 35u) << d.name;
        // Row 0 is the "- Not Selected -" entry and offers no modes. The other 49 rows share one
        // mode list, compared by address.
        EXPECT_EQ(d.mode, row == 0 ? nullptr : &ControlModeOptions) << d.name;
    }
    EXPECT_EQ(ids.size(), 50u);

    const DeviceListEntry& parachute = devices[2];
    EXPECT_EQ(parachute.id, -3);
    EXPECT_EQ(parachute.name, "Any (Uses servo control only)");
    EXPECT_EQ(parachute.deviceCode, 0x0004);
    EXPECT_EQ(parachute.method, &MethodB);
    EXPECT_EQ(parachute.zoom, &ZoomA);
    EXPECT_EQ(parachute.iso, nullptr);

    const DeviceListEntry& common = devices[7];
    EXPECT_EQ(common.name, "Canon PowerShot (Common)");
    // The order must follow the numeric order of DeviceOption, because the loop below turns the
    // index into that enum. Reordering the enum means reordering this array.
    const OptionList* expected[] = {&IsoA,       &ProgramA, &ApertureA,          &FocusB,
                                    &ZoomB,      &MethodF,  &ControlModeOptions, &WhiteBalanceA,
                                    &ImageSizeA, &QualityA};
    for (size_t i = 0; i < kDeviceOptionCount; ++i) {
        EXPECT_EQ(common.List(static_cast<DeviceOption>(i)), expected[i]) << i;
    }

    EXPECT_EQ(devices[0].name, "- Not Selected -");
    // Further rows are picked for their gaps or unusual entries. A null list pointer means that
    // the device does not offer that option.
    EXPECT_EQ(devices[13].program, &ProgramC);  // "Auto" alone
    EXPECT_EQ(devices[13].zoom, nullptr);
    EXPECT_EQ(devices[21].id, -32726);
    EXPECT_EQ(devices[21].quality, nullptr);
    EXPECT_EQ(devices[29].id, 2356);
    EXPECT_EQ(devices[30].id, 2358);
    EXPECT_EQ(devices[29].program, &ProgramE);
    EXPECT_EQ(devices[47].deviceCode, 0xC004);
    EXPECT_EQ(devices[47].method, &MethodT);
    EXPECT_EQ(devices[49].name, "Troubleshooter1");
    EXPECT_EQ(devices[49].method, &MethodV);
}

TEST(DeviceList, FindDeviceIndex) {
    // An id may arrive as a negative int or as the same 16 bits read as unsigned: 0xFFFD is 65533,
    // which is 65536 - 3, and finds the row of -3. Likewise 0x802C finds the row of -32724. Ids
    // that no row has, such as 0, 1 and 12345, fall back to row 0.
    const std::pair<int, size_t> cases[] = {{-1, 0},    {-3, 2},      {0xFFFD, 2},  {74, 49},
                                            {16385, 7}, {-32724, 22}, {0x802C, 22}, {0, 0},
                                            {1, 0},     {12345, 0}};
    for (const auto& [id, row] : cases) {
        EXPECT_EQ(FindDeviceIndex(id), row) << id;
    }
}

TEST(OptionTables, ListsAreFoundByTheirNames) {
    std::set<std::string_view> names;
    for (const OptionList* list : AllOptionLists()) {
        names.insert(list->name);
        // The lookup must return the same object and not just an equal list. If two lists shared a
        // name, one of them would fail here.
        EXPECT_EQ(FindOptionList(list->name), list);
    }
    EXPECT_EQ(names.size(), AllOptionLists().size());
    EXPECT_EQ(FindOptionList("iso-a"), &IsoA);
    EXPECT_EQ(FindOptionList("white-balance-b"), &WhiteBalanceB);
    EXPECT_EQ(FindOptionList("modes"), &ControlModeOptions);
    // Names come in two styles, short lower-case ones and ones spelled like the table. Both are
    // matched exactly, so "ISO-A" finds nothing.
    EXPECT_EQ(FindOptionList("HoldTimeOptions"), &HoldTimeOptions);
    EXPECT_EQ(FindOptionList("devices"), nullptr);  // the device list is not an option list
    EXPECT_EQ(FindOptionList("ISO-A"), nullptr);
}

}  // namespace
}  // namespace zelvo
