/*
 * Holds the option rows that differ between devices and wraps each array in a keyed list. The
 * arrays are private to this file; the lists at the end carry a key, a letter and the rows. A
 * refill in choice_lists.cpp adds the rows in array order and selects item 0, so the first row is
 * the starting choice. SelectValue takes the first row whose value matches, so values must stay
 * unique within a list. The same number can mean something else in another list, even one of the
 * same kind.
 */
#include "settings/option_tables.h"

// The lists a device row names by letter. A row's value is what the board stores, its text what
// the choice shows.

namespace zelvo::device_options {
namespace {

// Apart from Default and Auto, the value rises by 8 for each doubling of the speed: 64 is 50, 72
// is 100, 80 is 200. If a row is dropped, SelectValue shows a stored value of that row raw, 88 as
// "0x0058".
constexpr OptionEntry kIsoARows[] = {{65535, "Default"}, {0, "Auto"}, {64, "50"},
                                     {72, "100"},        {80, "200"}, {88, "400"}};
// Differs from kIsoARows in one text: 64 reads "80" here and "50" there.
constexpr OptionEntry kIsoBRows[] = {{65535, "Default"}, {0, "Auto"}, {64, "80"},
                                     {72, "100"},        {80, "200"}, {88, "400"}};
// The same step of 8 per doubling over a wider range: from 25 to 12800 is nine doublings, and 56 +
// 9 * 8 = 128.
constexpr OptionEntry kIsoCRows[] = {
    {65535, "Default"}, {0, "Auto"}, {56, "25"},    {64, "50"},    {72, "100"},   {80, "200"},
    {88, "400"},        {96, "800"}, {104, "1600"}, {112, "3200"}, {120, "6400"}, {128, "12800"}};
// The value is the speed itself here, so 1600 is stored as 1600, where kIsoCRows stores 104. There
// is no Default row: a refill starts on Auto, and a stored 65535 is shown as "0xFFFF".
constexpr OptionEntry kIsoDRows[] = {
    {0, "Auto"},    {100, "100"},   {125, "125"},   {160, "160"},   {200, "200"},
    {250, "250"},   {320, "320"},   {400, "400"},   {500, "500"},   {640, "640"},
    {800, "800"},   {1000, "1000"}, {1250, "1250"}, {1600, "1600"}, {2000, "2000"},
    {2500, "2500"}, {3200, "3200"}, {4000, "4000"}, {5000, "5000"}, {6400, "6400"}};
constexpr OptionEntry kProgramARows[] = {{1, "Auto"},
                                         {2, "Shutter priority"},
                                         {3, "Aperture priority"},
                                         {4, "'M' settings (Set on field)"},
                                         {255, "Vantrix settings"}};
// These are the rows of kProgramARows without the 'M' one, so selecting a stored 4 adds an item
// "0x0004".
constexpr OptionEntry kProgramBRows[] = {
    {1, "Auto"}, {2, "Shutter priority"}, {3, "Aperture priority"}, {255, "Vantrix settings"}};
constexpr OptionEntry kProgramCRows[] = {{1, "Auto"}};
// Takes its values from kProgramARows; the one difference is that 1 reads "Program AE" instead of
// "Auto".
constexpr OptionEntry kProgramDRows[] = {{1, "Program AE"},
                                         {2, "Shutter priority"},
                                         {3, "Aperture priority"},
                                         {4, "'M' settings (Set on field)"},
                                         {255, "Vantrix settings"}};
// The numbers are dealt out differently here: 'M' is 1, Program AE is 2 and Shutter priority is 4,
// where kProgramDRows has 4, 1 and 2. Only 3 and 255 agree, so a value taken from one list must
// not be read with the other.
constexpr OptionEntry kProgramERows[] = {{2, "Program AE"},
                                         {4, "Shutter priority"},
                                         {3, "Aperture priority"},
                                         {1, "'M' settings (Set on field)"},
                                         {255, "Vantrix settings"}};
// Eight steps make one stop: 16 is 1.4, 24 is 2.0, 32 is 2.8, 40 is 4.0. The thirds in between are
// rounded to whole numbers, so 1.6 and 1.8 are 19 and 21.
constexpr OptionEntry kApertureARows[] = {
    {16, "1.4"}, {19, "1.6"}, {21, "1.8"}, {24, "2.0"}, {27, "2.2"}, {29, "2.5"},
    {32, "2.8"}, {35, "3.2"}, {37, "3.5"}, {40, "4.0"}, {43, "4.5"}, {45, "5"},
    {48, "5.6"}, {51, "6.3"}, {53, "7.1"}, {56, "8.0"}, {59, "9.0"}, {61, "10"},
    {64, "11"},  {67, "13"},  {69, "14"},  {72, "16"},  {77, "18"},  {80, "22"}};
// The value is a hundred times the number shown: 560 is 5.6 and 1100 is 11.
constexpr OptionEntry kApertureBRows[] = {
    {320, "3.2"}, {350, "3.5"}, {400, "4.0"}, {450, "4.5"}, {500, "5"},   {560, "5.6"},
    {630, "6.3"}, {710, "7.1"}, {800, "8.0"}, {900, "9.0"}, {1000, "10"}, {1100, "11"},
    {1300, "13"}, {1400, "14"}, {1600, "16"}, {1800, "18"}, {2000, "20"}, {2200, "22"}};
// Here 256 steps make one stop, so the value grows by 512 when the number doubles: 512 is 2, 1024
// is 4, 1536 is 8, 2048 is 16. The thirds lie about 85 apart, as in 512, 598, 683.
constexpr OptionEntry kApertureCRows[] = {
    {392, "1.7"},  {427, "1.8"},  {512, "2"},  {598, "2.2"},  {683, "2.5"}, {768, "2.8"},
    {854, "3.2"},  {938, "3.5"},  {1024, "4"}, {1110, "4.5"}, {1195, "5"},  {1280, "5.6"},
    {1366, "6.3"}, {1451, "7.1"}, {1536, "8"}, {1622, "9"},   {1707, "10"}, {1792, "11"},
    {1878, "13"},  {1963, "14"},  {2048, "16"}};
// Apart from 0, the value is the focus time in tenths of a second: 6 is 0.6 sec and 50 is 5 sec.
constexpr OptionEntry kFocusARows[] = {{0, "AF not in use"},
                                       {2, "AF is in use (focus time 0.2 sec)"},
                                       {6, "AF is in use (focus time 0.6 sec)"},
                                       {10, "AF is in use (focus time 1 sec)"},
                                       {20, "AF is in use (focus time 2 sec)"},
                                       {30, "AF is in use (focus time 3 sec)"},
                                       {40, "AF is in use (focus time 4 sec)"},
                                       {50, "AF is in use (focus time 5 sec)"}};
// These values are not times as in kFocusARows: 1, 4 and 8 go with the shoot named in the text.
// The row for 65535 stands first so that a refill starts on it.
constexpr OptionEntry kFocusBRows[] = {
    {65535, "At shoot"},
    {1, "Re-focus and lock it at 1st shoot"},
    {4, "Re-focus and lock it at 4th shoot"},
    {8, "Re-focus and lock it at every 8th shoot"},
    {32, "Re-focus/lock controllable by Channel0 (pulse width sense only)"}};
// All values but 0 lie above 32767 and need an unsigned 16-bit type; as a signed one, 32771 would
// read -32765.
constexpr OptionEntry kZoomARows[] = {{0, "Default"},
                                      {32771, "Zoom/Roll Servo: CH3"},
                                      {32819, "Zoom Servo (3-pos): CH3"},
                                      {32835, "Signal On/Off: CH3"},
                                      {32867, "Relay On/Off: CH3"},
                                      {32864, "-> Manual Focus Control"}};
// The value numbers the rows and is not the figure shown: 4 stands for 2.3 and 7 for 4.0. A new
// figure therefore needs a number of its own, not one worked out from its text.
constexpr OptionEntry kZoomBRows[] = {{0, "0"},   {1, "1.2"}, {2, "1.5"}, {3, "2"},
                                      {4, "2.3"}, {5, "3"},   {6, "3.2"}, {7, "4.0"}};
// Goes on from kZoomBRows with 8 to 11; the shared values 0 to 7 keep their meaning, though 7 is
// written "4" here.
constexpr OptionEntry kZoomCRows[] = {{0, "0"},   {1, "1.2"}, {2, "1.5"},  {3, "2"},
                                      {4, "2.3"}, {5, "3"},   {6, "3.2"},  {7, "4"},
                                      {8, "4.5"}, {9, "5"},   {10, "5.5"}, {11, "6"}};
// Goes on from kZoomCRows up to 22. From 7 to 21 the figure is (value + 1) / 2, so 15 gives 8 and
// 20 gives 10.5; the last row leaves that rule, with 22 for 12.
constexpr OptionEntry kZoomDRows[] = {
    {0, "0"},    {1, "1.2"}, {2, "1.5"},   {3, "2"},   {4, "2.3"},  {5, "3"},
    {6, "3.2"},  {7, "4"},   {8, "4.5"},   {9, "5"},   {10, "5.5"}, {11, "6"},
    {12, "6.5"}, {13, "7"},  {14, "7.5"},  {15, "8"},  {16, "8.5"}, {17, "9"},
    {18, "9.5"}, {19, "10"}, {20, "10.5"}, {21, "11"}, {22, "12"}};
// Agrees with kZoomBRows up to 5, but 6 is 3.5 here and 3.2 there.
constexpr OptionEntry kZoomERows[] = {{0, "0"},   {1, "1.2"}, {2, "1.5"}, {3, "2"},
                                      {4, "2.3"}, {5, "3"},   {6, "3.5"}};
// The first twelve rows match kZoomCRows, then the value jumps to 18. That is 10 here but 9.5 in
// kZoomDRows, so the two lists cannot be merged.
constexpr OptionEntry kZoomFRows[] = {{0, "0"},    {1, "1.2"}, {2, "1.5"}, {3, "2"},   {4, "2.3"},
                                      {5, "3"},    {6, "3.2"}, {7, "4"},   {8, "4.5"}, {9, "5"},
                                      {10, "5.5"}, {11, "6"},  {18, "10"}};
// The values 1, 3 and 9 are also spelled out in control_modes.h as kUsbPtp, kServoCh2 and
// kServoCh3; the two places have to agree.
constexpr OptionEntry kMethodARows[] = {{1, "USB/PTP"}, {3, "Servo:CH2"}, {9, "Servo:CH3"}};
// Without the USB row of kMethodARows, a refill starts on "Servo:CH2" instead of "USB/PTP".
constexpr OptionEntry kMethodBRows[] = {{3, "Servo:CH2"}, {9, "Servo:CH3"}};
// The rows are not in numeric order; 4 stands first and is thus the one a refill selects.
constexpr OptionEntry kMethodCRows[] = {{4, "USB/CHDK"}, {17, "CHDK/PTP"}, {10, "USB/CHDK+"}};
// Shares numbers with the PORT rows of other lists but not their texts: 8 is "RP/E3A" here and
// "PORT/E3A" in kMethodFRows, 6 is "RP/E3" here and "PORT/E3" in kMethodJRows.
constexpr OptionEntry kMethodDRows[] = {
    {8, "RP/E3A"}, {12, "RP/E3B"}, {35, "RP/PANA-Z1"}, {6, "RP/E3"}};
// The values 15 and 16 are kLanc and kLancUsbIr in control_modes.h.
constexpr OptionEntry kMethodERows[] = {{15, "LANC"}, {16, "LANC:USB/IR"}};
constexpr OptionEntry kMethodFRows[] = {
    {2, "IR"}, {8, "PORT/E3A"}, {3, "Servo:CH2"}, {9, "Servo:CH3"}};
constexpr OptionEntry kMethodGRows[] = {
    {1, "USB/PTP"}, {2, "IR"}, {3, "Servo:CH2"}, {9, "Servo:CH3"}};
// Has one row more than kMethodIRows, 10 for "USB/CHDK+".
constexpr OptionEntry kMethodHRows[] = {
    {1, "USB/PTP"}, {3, "Servo:CH2"}, {9, "Servo:CH3"}, {4, "USB/CHDK"}, {10, "USB/CHDK+"}};
constexpr OptionEntry kMethodIRows[] = {
    {1, "USB/PTP"}, {3, "Servo:CH2"}, {9, "Servo:CH3"}, {4, "USB/CHDK"}};
constexpr OptionEntry kMethodJRows[] = {
    {1, "USB/PTP"}, {3, "Servo:CH2"}, {9, "Servo:CH3"}, {8, "PORT/E3A"}, {6, "PORT/E3"}};
// Holds the rows of kMethodJRows plus 2 and 14, with the PORT rows moved ahead of the servo ones.
// The order affects only what the user sees, as SelectValue searches by value.
constexpr OptionEntry kMethodKRows[] = {{1, "USB/PTP"},  {8, "PORT/E3A"},  {6, "PORT/E3"},
                                        {2, "IR"},       {3, "Servo:CH2"}, {9, "Servo:CH3"},
                                        {14, "USB/MUX1"}};
// IR stands before the LANC rows, so a refill starts on 2 here, while kMethodTRows starts on 15.
constexpr OptionEntry kMethodLRows[] = {{2, "IR"},        {15, "LANC"},     {50, "LANC+IR"},
                                        {3, "Servo:CH2"}, {9, "Servo:CH3"}, {16, "LANC:USB/IR"}};
constexpr OptionEntry kMethodMRows[] = {{3, "Servo:CH2"}};
constexpr OptionEntry kMethodNRows[] = {{13, "BACK-CON1"}};
constexpr OptionEntry kMethodORows[] = {
    {1, "USB/PTP"}, {2, "IR"}, {8, "PORT/E3A"}, {3, "Servo:CH2"}, {9, "Servo:CH3"}};
// Value 1 carries the text "USB/PTP+RP" here, yet it is the same number as kUsbPtp, so a
// comparison with that constant cannot tell the two texts apart.
constexpr OptionEntry kMethodPRows[] = {
    {1, "USB/PTP+RP"}, {35, "RP/PANA-Z1"}, {55, "WIFI-M1"}, {56, "WIFI+RP"}};
constexpr OptionEntry kMethodQRows[] = {{7, "PORT/VX"}};
constexpr OptionEntry kMethodRRows[] = {{30, "RED/TRIG"}, {31, "RED/UART"}};
constexpr OptionEntry kMethodSRows[] = {
    {5, "USB/CA1"}, {11, "SW:CH3"}, {3, "Servo:CH2"}, {9, "Servo:CH3"}};
// The only list in this file with 25 and 104, which control_modes.h names kMultiPtp and kLancAv.
constexpr OptionEntry kMethodTRows[] = {{15, "LANC"},      {104, "LANC+AV"},    {18, "MULTI"},
                                        {21, "MULTI+AV"},  {25, "MULTI+PTP"},   {2, "IR"},
                                        {1, "USB/PTP"},    {19, "MULTI-MUX"},   {24, "MULTI-CC"},
                                        {20, "CUSTOM:M1"}, {16, "LANC:USB/IR"}, {55, "WIFI-M1"}};
constexpr OptionEntry kMethodURows[] = {{47, "RTC1-B"}};
// Draws on many of the lists above but is not their union: it has no LANC row, for example, so a
// stored 15 would be shown as "0x000F".
constexpr OptionEntry kMethodVRows[] = {
    {1, "USB/PTP"},    {2, "IR"},      {3, "Servo:CH2"}, {9, "Servo:CH3"}, {4, "USB/CHDK"},
    {10, "USB/CHDK+"}, {5, "USB/CA1"}, {8, "PORT/E3A"},  {6, "PORT/E3"},   {7, "PORT/VX"},
    {13, "BACK-CON1"}, {18, "MULTI"},  {47, "RTC1-B"}};
// Rows follow the order shown to the user, not the numbers: 7 comes before 6.
constexpr OptionEntry kWhiteBalanceARows[] = {
    {65535, "Default"}, {0, "Auto"},        {1, "Daylight"},      {2, "Cloudy"},
    {3, "Tungsten"},    {4, "Fluorescent"}, {7, "Fluorescent H"}, {6, "Custom"}};
// Value 6 is "Center" here but "Custom" in kWhiteBalanceARows, and Custom has moved to 9. The
// value 0 reads "AWB" instead of "Auto".
constexpr OptionEntry kWhiteBalanceBRows[] = {
    {65535, "Default"}, {0, "AWB"},         {1, "Daylight"}, {8, "Shadow"}, {2, "Cloudy"},
    {3, "Tungsten"},    {4, "Fluorescent"}, {5, "Flash"},    {6, "Center"}, {9, "Custom"}};
// The numbers give no order of size: Small is 2, between Medium1 with 1 and Medium2 with 3. Only
// the order of the rows puts it last.
constexpr OptionEntry kImageSizeARows[] = {{65535, "Default"}, {0, "Large"},   {1, "Medium1"},
                                           {3, "Medium2"},     {7, "Medium3"}, {2, "Small"}};
// The single sizes are built from two parts: 48 for Fine or 32 for Normal, plus 0, 1 or 2 for L, M
// or S, so M/Fine is 48 + 1 = 49. L+RAW joins two rows in one value, L/Fine in the high byte and
// RAW in the low one: 48 * 256 + 64 = 12352.
constexpr OptionEntry kImageSizeBRows[] = {{65535, "Default"}, {12352, "L+RAW"}, {64, "RAW"},
                                           {48, "L/Fine"},     {32, "L/Normal"}, {49, "M/Fine"},
                                           {33, "M/Normal"},   {50, "S/Fine"},   {34, "S/Normal"}};
constexpr OptionEntry kQualityARows[] = {
    {65535, "Default"}, {5, "Superfine"}, {3, "Fine"}, {2, "Normal"}};
// Adds 4 for RAW to kQualityARows; it stands last although its number lies between Fine and
// Superfine.
constexpr OptionEntry kQualityBRows[] = {
    {65535, "Default"}, {5, "Superfine"}, {3, "Fine"}, {2, "Normal"}, {4, "RAW"}};

}  // namespace

// The letter restarts at 'A' for each kind of list, so it identifies a list only together with the
// kind. Within a kind it matches the end of both the key and the name; keep the three in step when
// adding a list. constinit has the compiler reject a list that would need code at start-up, so
// other static objects can use these during their own initialisation.
constinit const OptionList IsoA{"iso-a", 'A', kIsoARows};
constinit const OptionList IsoB{"iso-b", 'B', kIsoBRows};
constinit const OptionList IsoC{"iso-c", 'C', kIsoCRows};
constinit const OptionList IsoD{"iso-d", 'D', kIsoDRows};
constinit const OptionList ProgramA{"program-a", 'A', kProgramARows};
constinit const OptionList ProgramB{"program-b", 'B', kProgramBRows};
constinit const OptionList ProgramC{"program-c", 'C', kProgramCRows};
constinit const OptionList ProgramD{"program-d", 'D', kProgramDRows};
constinit const OptionList ProgramE{"program-e", 'E', kProgramERows};
constinit const OptionList ApertureA{"aperture-a", 'A', kApertureARows};
constinit const OptionList ApertureB{"aperture-b", 'B', kApertureBRows};
constinit const OptionList ApertureC{"aperture-c", 'C', kApertureCRows};
constinit const OptionList FocusA{"focus-a", 'A', kFocusARows};
constinit const OptionList FocusB{"focus-b", 'B', kFocusBRows};
constinit const OptionList ZoomA{"zoom-a", 'A', kZoomARows};
constinit const OptionList ZoomB{"zoom-b", 'B', kZoomBRows};
constinit const OptionList ZoomC{"zoom-c", 'C', kZoomCRows};
constinit const OptionList ZoomD{"zoom-d", 'D', kZoomDRows};
constinit const OptionList ZoomE{"zoom-e", 'E', kZoomERows};
constinit const OptionList ZoomF{"zoom-f", 'F', kZoomFRows};
// The method letters run from A to V without a gap. Since a device row names its list by letter,
// giving a letter to other rows changes what every device using it offers.
constinit const OptionList MethodA{"method-a", 'A', kMethodARows};
constinit const OptionList MethodB{"method-b", 'B', kMethodBRows};
constinit const OptionList MethodC{"method-c", 'C', kMethodCRows};
constinit const OptionList MethodD{"method-d", 'D', kMethodDRows};
constinit const OptionList MethodE{"method-e", 'E', kMethodERows};
constinit const OptionList MethodF{"method-f", 'F', kMethodFRows};
constinit const OptionList MethodG{"method-g", 'G', kMethodGRows};
constinit const OptionList MethodH{"method-h", 'H', kMethodHRows};
constinit const OptionList MethodI{"method-i", 'I', kMethodIRows};
constinit const OptionList MethodJ{"method-j", 'J', kMethodJRows};
constinit const OptionList MethodK{"method-k", 'K', kMethodKRows};
constinit const OptionList MethodL{"method-l", 'L', kMethodLRows};
constinit const OptionList MethodM{"method-m", 'M', kMethodMRows};
constinit const OptionList MethodN{"method-n", 'N', kMethodNRows};
constinit const OptionList MethodO{"method-o", 'O', kMethodORows};
constinit const OptionList MethodP{"method-p", 'P', kMethodPRows};
constinit const OptionList MethodQ{"method-q", 'Q', kMethodQRows};
constinit const OptionList MethodR{"method-r", 'R', kMethodRRows};
constinit const OptionList MethodS{"method-s", 'S', kMethodSRows};
constinit const OptionList MethodT{"method-t", 'T', kMethodTRows};
constinit const OptionList MethodU{"method-u", 'U', kMethodURows};
constinit const OptionList MethodV{"method-v", 'V', kMethodVRows};
constinit const OptionList WhiteBalanceA{"white-balance-a", 'A', kWhiteBalanceARows};
constinit const OptionList WhiteBalanceB{"white-balance-b", 'B', kWhiteBalanceBRows};
constinit const OptionList ImageSizeA{"image-size-a", 'A', kImageSizeARows};
constinit const OptionList ImageSizeB{"image-size-b", 'B', kImageSizeBRows};
constinit const OptionList QualityA{"quality-a", 'A', kQualityARows};
constinit const OptionList QualityB{"quality-b", 'B', kQualityBRows};

}  // namespace zelvo::device_options
