#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zelvo {

// The choices of the settings controls and the devices they depend on. Every table is constant and
// shared by all sets and windows. Texts are UTF-8 ("°", "±").

// One row of an option list: what the board stores and what the user sees.
struct OptionEntry {
    uint16_t value = 0;
    std::string_view text;
};

// An option list in display order. Values are not sorted and not always unique.
struct OptionList {
    std::string_view name;  // the list's name in `zelvo-cli options`
    char letter = 0;        // the letter a device row names it by; 0 for the fixed lists
    std::span<const OptionEntry> rows;

    size_t size() const { return rows.size(); }
    const OptionEntry& operator[](size_t index) const { return rows[index]; }
    auto begin() const { return rows.begin(); }
    auto end() const { return rows.end(); }
};

// The ten lists a device row may name, in the order of the row.
enum class DeviceOption : uint8_t {
    Iso,
    Program,
    Aperture,
    Focus,
    Zoom,
    Method,
    Mode,
    WhiteBalance,
    ImageSize,
    Quality,
};
inline constexpr size_t kDeviceOptionCount = 10;

// One row of the device list. An absent list leaves the matching choice empty.
struct DeviceListEntry {
    int16_t id = 0;
    std::string_view name;  // at most 35 characters
    uint16_t deviceCode = 0;
    const OptionList* iso = nullptr;
    const OptionList* program = nullptr;
    const OptionList* aperture = nullptr;
    const OptionList* focus = nullptr;
    const OptionList* zoom = nullptr;
    const OptionList* method = nullptr;
    const OptionList* mode = nullptr;
    const OptionList* whiteBalance = nullptr;
    const OptionList* imageSize = nullptr;
    const OptionList* quality = nullptr;

    const OptionList* List(DeviceOption option) const;
};

// The 50 devices; row 0 is "- Not Selected -".
std::span<const DeviceListEntry> DeviceList();

// Index of the first row whose id equals `deviceId` in 16 bits (so -3 and 0xFFFD find the same
// row); 0, the row "- Not Selected -", when none does.
size_t FindDeviceIndex(int deviceId);

// The lists a device row names by letter.
namespace device_options {
extern const OptionList IsoA, IsoB, IsoC, IsoD;
extern const OptionList ProgramA, ProgramB, ProgramC, ProgramD, ProgramE;
extern const OptionList ApertureA, ApertureB, ApertureC;
extern const OptionList FocusA, FocusB;
extern const OptionList ZoomA, ZoomB, ZoomC, ZoomD, ZoomE, ZoomF;
extern const OptionList MethodA, MethodB, MethodC, MethodD, MethodE, MethodF, MethodG, MethodH,
    MethodI, MethodJ, MethodK, MethodL, MethodM, MethodN, MethodO, MethodP, MethodQ, MethodR,
    MethodS, MethodT, MethodU, MethodV;
extern const OptionList WhiteBalanceA, WhiteBalanceB;
extern const OptionList ImageSizeA, ImageSizeB;
extern const OptionList QualityA, QualityB;
}  // namespace device_options

// The control modes: the one mode list, named by every device (mode 45 appears twice).
extern const OptionList ControlModeOptions;

// Lists that do not depend on the device.
extern const OptionList HoldTimeOptions;
extern const OptionList Ch1ModeOptions;
extern const OptionList CutoffVoltageOptions;
extern const OptionList StartupDelayOptions;
extern const OptionList PositionDegreeOptions;
extern const OptionList PositionMsOptions;
extern const OptionList TotalShotsOptions;
extern const OptionList IntervalOptions;
extern const OptionList DurationOptions;
extern const OptionList ApplyTimeOptions;
extern const OptionList ShotsAtStepOptions;
extern const OptionList DelayOptions;
extern const OptionList SbusChannelOptions;
// "#1".."#7" for the default profile choice, values 0..6.
extern const OptionList DefaultProfileOptions;
// "None" (0xFFFF), then the LANC commands 0x1800..0x18FF, 0x2800..0x28FF, 0x1E00..0x1EFF.
extern const OptionList LancCommandOptions;

// Every option list, device-dependent ones first (grouped by kind, the mode list among them), then
// the fixed and the generated lists.
std::span<const OptionList* const> AllOptionLists();
// The list of that name, or nullptr.
const OptionList* FindOptionList(std::string_view name);

}  // namespace zelvo
