/*
 * Holds the option rows that do not vary with the device and wraps them in lists with a key and no
 * letter. Each table has its own scale between the stored value and the text, and several switch
 * scale partway, so a value can be read only with its own table. As with the device lists, the
 * first row is what FillChoiceList selects, and SelectValue needs values to be unique within a
 * table.
 */
#include "settings/option_tables.h"

// The lists every device offers alike.

namespace zelvo {
namespace {

// Longer times have smaller values, 8 less for each doubling: 1 sec is 56 and 2 secs 48, 5 secs is
// 37 and 10 secs 29. On and Toggle are not times, so test for 65534 and 65535 before working with
// the value as one.
constexpr OptionEntry kHoldTimeOptionsRows[] = {{56, "1 sec"},    {48, "2 secs"},  {43, "3 secs"},
                                                {37, "5 secs"},   {29, "10 secs"}, {65534, "On"},
                                                {65535, "Toggle"}};
// The first row, 0, makes "Not Used" the starting choice; the others are not in numeric order, as
// 161 comes before 4.
constexpr OptionEntry kCh1ModeOptionsRows[] = {
    {0, "Not Used"},
    {161, "Input: External PWM Trigger (Trig: 1.7-2.5ms)"},
    {4, "Output: Power Switch Control / Buzzer"},
    {5, "Output: PWM"}};
// Three scales share one value. Up to 50 it is seconds; from 110 to 200 it is minutes as (value -
// 100) / 10, so 150 is 5 min; from 201 on it is hours as value - 200, so 224 is 24 hours. Larger
// values still mean longer delays, but differences between them mean nothing across the scales.
constexpr OptionEntry kStartupDelayOptionsRows[] = {
    {0, "None"},       {1, "1 sec"},      {2, "2 sec"},      {3, "3 sec"},      {4, "4 sec"},
    {5, "5 sec"},      {10, "10 sec"},    {30, "30 sec"},    {50, "50 sec"},    {110, "1 min"},
    {120, "2 min"},    {130, "3 min"},    {140, "4 min"},    {150, "5 min"},    {170, "7 min"},
    {190, "9 min"},    {200, "10 min"},   {201, "1 hour"},   {202, "2 hours"},  {203, "3 hours"},
    {204, "4 hours"},  {205, "5 hours"},  {206, "6 hours"},  {207, "7 hours"},  {208, "8 hours"},
    {209, "9 hours"},  {210, "10 hours"}, {211, "11 hours"}, {212, "12 hours"}, {213, "13 hours"},
    {214, "14 hours"}, {215, "15 hours"}, {216, "16 hours"}, {217, "17 hours"}, {218, "18 hours"},
    {219, "19 hours"}, {220, "20 hours"}, {221, "21 hours"}, {222, "22 hours"}, {223, "23 hours"},
    {224, "24 hours"}, {225, "25 hours"}, {226, "26 hours"}, {227, "27 hours"}, {228, "28 hours"},
    {229, "29 hours"}, {230, "30 hours"}, {231, "31 hours"}, {232, "32 hours"}, {233, "33 hours"},
    {234, "34 hours"}, {235, "35 hours"}, {236, "36 hours"}, {237, "37 hours"}, {238, "38 hours"},
    {239, "39 hours"}, {240, "40 hours"}, {241, "41 hours"}, {242, "42 hours"}, {243, "43 hours"},
    {244, "44 hours"}, {245, "45 hours"}, {246, "46 hours"}, {247, "47 hours"}, {248, "48 hours"}};
// The value is the angle plus 150: -140 is stored as 10, 0 as 150 and 100 as 250. None takes 0,
// which the formula would give to -150, so that angle cannot be offered. The steps are 10 degrees
// up to -50 and 5 from there on.
constexpr OptionEntry kPositionDegreeOptionsRows[] = {
    {0, "None"},  {10, "-140"}, {20, "-130"}, {30, "-120"}, {40, "-110"}, {50, "-100"},
    {60, "-90"},  {70, "-80"},  {80, "-70"},  {90, "-60"},  {100, "-50"}, {105, "-45"},
    {110, "-40"}, {115, "-35"}, {120, "-30"}, {125, "-25"}, {130, "-20"}, {135, "-15"},
    {140, "-10"}, {145, "-5"},  {150, "0"},   {155, "5"},   {160, "10"},  {165, "15"},
    {170, "20"},  {175, "25"},  {180, "30"},  {185, "35"},  {190, "40"},  {195, "45"},
    {200, "50"},  {205, "55"},  {210, "60"},  {215, "65"},  {220, "70"},  {225, "75"},
    {230, "80"},  {235, "85"},  {240, "90"},  {245, "95"},  {250, "100"}};
// The value is a hundred times the figure shown, so 150 is 1.50, while the same 150 reads "0" in
// the degree table. This table covers only 90 to 230; a value such as 30, which is -120 degrees,
// has no row here.
constexpr OptionEntry kPositionMsOptionsRows[] = {
    {0, "None"},   {90, "0.90"},  {100, "1.00"}, {105, "1.05"}, {110, "1.10"}, {115, "1.15"},
    {120, "1.20"}, {125, "1.25"}, {130, "1.30"}, {135, "1.35"}, {140, "1.40"}, {145, "1.45"},
    {150, "1.50"}, {155, "1.55"}, {160, "1.60"}, {165, "1.65"}, {170, "1.70"}, {175, "1.75"},
    {180, "1.80"}, {185, "1.85"}, {190, "1.90"}, {195, "1.95"}, {200, "2.00"}, {205, "2.05"},
    {210, "2.10"}, {215, "2.15"}, {220, "2.20"}, {225, "2.25"}, {230, "2.30"}};
// The value is the number of shots itself, with 0 for no limit. Every count up to 40 has a row,
// after which the steps widen; a stored 45 would be kept as "0x002D".
constexpr OptionEntry kTotalShotsOptionsRows[] = {
    {0, "No Limit"}, {1, "1"},     {2, "2"},     {3, "3"},     {4, "4"},       {5, "5"},
    {6, "6"},        {7, "7"},     {8, "8"},     {9, "9"},     {10, "10"},     {11, "11"},
    {12, "12"},      {13, "13"},   {14, "14"},   {15, "15"},   {16, "16"},     {17, "17"},
    {18, "18"},      {19, "19"},   {20, "20"},   {21, "21"},   {22, "22"},     {23, "23"},
    {24, "24"},      {25, "25"},   {26, "26"},   {27, "27"},   {28, "28"},     {29, "29"},
    {30, "30"},      {31, "31"},   {32, "32"},   {33, "33"},   {34, "34"},     {35, "35"},
    {36, "36"},      {37, "37"},   {38, "38"},   {39, "39"},   {40, "40"},     {50, "50"},
    {70, "70"},      {100, "100"}, {200, "200"}, {300, "300"}, {400, "400"},   {500, "500"},
    {600, "600"},    {700, "700"}, {800, "800"}, {900, "900"}, {1000, "1000"}, {10000, "10000"}};
// Values up to 43200 are whole seconds: 41400 is 11.5 * 3600. The two half-second rows at the end
// are 65280 plus tenths of a second, 65280 + 15 = 65295 for 1.5 sec, so code that takes every
// value as seconds would read them as more than 18 hours. Rows above 32767 also rule out a signed
// 16-bit type.
constexpr OptionEntry kIntervalOptionsRows[] = {
    {0, "Minimum"},     {1, "1 sec"},        {2, "2 sec"},        {3, "3 sec"},
    {4, "4 sec"},       {5, "5 sec"},        {6, "6 sec"},        {7, "7 sec"},
    {8, "8 sec"},       {9, "9 sec"},        {10, "10 sec"},      {15, "15 sec"},
    {20, "20 sec"},     {25, "25 sec"},      {30, "30 sec"},      {31, "31 sec"},
    {32, "32 sec"},     {33, "33 sec"},      {34, "34 sec"},      {35, "35 sec"},
    {36, "36 sec"},     {37, "37 sec"},      {38, "38 sec"},      {39, "39 sec"},
    {40, "40 sec"},     {45, "45 sec"},      {60, "1 min"},       {120, "2 min"},
    {180, "3 min"},     {240, "4 min"},      {300, "5 min"},      {420, "7 min"},
    {600, "10 min"},    {900, "15 min"},     {1200, "20 min"},    {1500, "25 min"},
    {1800, "30 min"},   {2100, "35 min"},    {2400, "40 min"},    {2700, "45 min"},
    {3000, "50 min"},   {3600, "1 hour"},    {7200, "2 hours"},   {10800, "3 hours"},
    {14400, "4 hours"}, {18000, "5 hours"},  {21600, "6 hours"},  {25200, "7 hours"},
    {28800, "8 hours"}, {32400, "9 hours"},  {36000, "10 hours"}, {39600, "11 hours"},
    {41400, "11:30h"},  {43200, "12 hours"}, {65295, "1.5 sec"},  {65305, "2.5 sec"}};
// Plain seconds throughout, from 1 to 28800 for 8 hours, without the half-second rows of the
// interval table. Zero is shown as "-".
constexpr OptionEntry kDurationOptionsRows[] = {
    {0, "-"},           {1, "1 sec"},       {2, "2 sec"},       {3, "3 sec"},
    {4, "4 sec"},       {5, "5 sec"},       {6, "6 sec"},       {7, "7 sec"},
    {8, "8 sec"},       {9, "9 sec"},       {10, "10 sec"},     {15, "15 sec"},
    {20, "20 sec"},     {25, "25 sec"},     {30, "30 sec"},     {31, "31 sec"},
    {32, "32 sec"},     {33, "33 sec"},     {34, "34 sec"},     {35, "35 sec"},
    {36, "36 sec"},     {37, "37 sec"},     {38, "38 sec"},     {39, "39 sec"},
    {40, "40 sec"},     {45, "45 sec"},     {60, "1 min"},      {120, "2 min"},
    {180, "3 min"},     {240, "4 min"},     {300, "5 min"},     {360, "6 min"},
    {420, "7 min"},     {480, "8 min"},     {540, "9 min"},     {600, "10 min"},
    {660, "11 min"},    {720, "12 min"},    {780, "13 min"},    {840, "14 min"},
    {900, "15 min"},    {960, "16 min"},    {1200, "20 min"},   {1800, "30 min"},
    {3600, "1 hour"},   {7200, "2 hours"},  {10800, "3 hours"}, {14400, "4 hours"},
    {18000, "5 hours"}, {21600, "6 hours"}, {25200, "7 hours"}, {28800, "8 hours"}};
// Hundredths of the figure shown: 20 is 0.2 and 125 is 1.25. There is no row for 0, so a refill
// starts on 10.
constexpr OptionEntry kApplyTimeOptionsRows[] = {
    {10, "0.1"},   {20, "0.2"}, {30, "0.3"},   {40, "0.4"}, {50, "0.5"},   {60, "0.6"},
    {70, "0.7"},   {80, "0.8"}, {90, "0.9"},   {100, "1"},  {125, "1.25"}, {150, "1.5"},
    {175, "1.75"}, {200, "2"},  {225, "2.25"}, {250, "2.5"}};
// The value changes meaning by range. Up to 10 it is the count; from 101 to 110 it is hundreds,
// (value - 100) * 100, so 105 is 500; from 130 to 138 it is a burst of value - 128 seconds, so 133
// is 5s. The rows for 129, 65 and 192 stand for modes without such a figure. Convert by range,
// never by one formula.
constexpr OptionEntry kShotsAtStepOptionsRows[] = {
    {1, "1"},           {2, "2"},          {3, "3"},          {4, "4"},          {5, "5"},
    {6, "6"},           {7, "7"},          {8, "8"},          {9, "9"},          {10, "10"},
    {101, "100"},       {102, "200"},      {103, "300"},      {104, "400"},      {105, "500"},
    {110, "1000"},      {129, "Burst"},    {130, "Burst 2s"}, {131, "Burst 3s"}, {132, "Burst 4s"},
    {133, "Burst 5s"},  {134, "Burst 6s"}, {135, "Burst 7s"}, {136, "Burst 8s"}, {137, "Burst 9s"},
    {138, "Burst 10s"}, {65, "HDR:TV ±1"}, {192, "MOVIE REC"}};
// Tenths of the figure shown, unlike the hundredths of the apply-time table: 15 is 1.5 here, and
// 100 is 10 here but 1 there.
constexpr OptionEntry kDelayOptionsRows[] = {
    {0, "None"}, {1, "0.1"},  {2, "0.2"},  {3, "0.3"},  {4, "0.4"},  {5, "0.5"},  {6, "0.6"},
    {7, "0.7"},  {8, "0.8"},  {9, "0.9"},  {10, "1"},   {15, "1.5"}, {20, "2"},   {25, "2.5"},
    {30, "3"},   {40, "4"},   {50, "5"},   {60, "6"},   {70, "7"},   {80, "8"},   {90, "9"},
    {100, "10"}, {110, "11"}, {120, "12"}, {130, "13"}, {140, "14"}, {150, "15"}, {160, "16"},
    {170, "17"}, {180, "18"}, {190, "19"}, {200, "20"}};
// The value is the channel number as shown, and 0, written "-", stands first as the starting
// choice.
constexpr OptionEntry kSbusChannelOptionsRows[] = {
    {0, "-"}, {1, "1"}, {2, "2"},   {3, "3"},   {4, "4"},   {5, "5"},   {6, "6"},   {7, "7"},
    {8, "8"}, {9, "9"}, {10, "10"}, {11, "11"}, {12, "12"}, {13, "13"}, {14, "14"}, {15, "15"}};

}  // namespace

// The key repeats the variable's name, and 0 takes the place of the letter that device lists have.
// The values are constant-initialised, so the lists are ready before any code runs at start-up.
constinit const OptionList HoldTimeOptions{"HoldTimeOptions", 0, kHoldTimeOptionsRows};
constinit const OptionList Ch1ModeOptions{"Ch1ModeOptions", 0, kCh1ModeOptionsRows};
constinit const OptionList StartupDelayOptions{"StartupDelayOptions", 0, kStartupDelayOptionsRows};
// This list and PositionMsOptions overlap in their values but not in their texts; FillFixedChoices
// asks for the degrees.
constinit const OptionList PositionDegreeOptions{"PositionDegreeOptions", 0,
                                                 kPositionDegreeOptionsRows};
constinit const OptionList PositionMsOptions{"PositionMsOptions", 0, kPositionMsOptionsRows};
constinit const OptionList TotalShotsOptions{"TotalShotsOptions", 0, kTotalShotsOptionsRows};
constinit const OptionList IntervalOptions{"IntervalOptions", 0, kIntervalOptionsRows};
constinit const OptionList DurationOptions{"DurationOptions", 0, kDurationOptionsRows};
constinit const OptionList ApplyTimeOptions{"ApplyTimeOptions", 0, kApplyTimeOptionsRows};
constinit const OptionList ShotsAtStepOptions{"ShotsAtStepOptions", 0, kShotsAtStepOptionsRows};
constinit const OptionList DelayOptions{"DelayOptions", 0, kDelayOptionsRows};
constinit const OptionList SbusChannelOptions{"SbusChannelOptions", 0, kSbusChannelOptionsRows};

}  // namespace zelvo
