/*
 * Gathers the option lists, which are defined elsewhere, into one table that can be walked in
 * order or searched by name.
 */
#include "settings/option_tables.h"

namespace zelvo {

using namespace device_options;

namespace {

// Holds only addresses, so it can be a constant whatever order the lists themselves are
// initialised in. A list left out here still works for a control that uses it directly, but cannot
// be found by name.
constinit const OptionList* const kAllLists[] = {
    &IsoA,
    &IsoB,
    &IsoC,
    &IsoD,
    &ProgramA,
    &ProgramB,
    &ProgramC,
    &ProgramD,
    &ProgramE,
    &ApertureA,
    &ApertureB,
    &ApertureC,
    &FocusA,
    &FocusB,
    &ZoomA,
    &ZoomB,
    &ZoomC,
    &ZoomD,
    &ZoomE,
    &ZoomF,
    &MethodA,
    &MethodB,
    &MethodC,
    &MethodD,
    &MethodE,
    &MethodF,
    &MethodG,
    &MethodH,
    &MethodI,
    &MethodJ,
    &MethodK,
    &MethodL,
    &MethodM,
    &MethodN,
    &MethodO,
    &MethodP,
    &MethodQ,
    &MethodR,
    &MethodS,
    &MethodT,
    &MethodU,
    &MethodV,
    &ControlModeOptions,
    &WhiteBalanceA,
    &WhiteBalanceB,
    &ImageSizeA,
    &ImageSizeB,
    &QualityA,
    &QualityB,
    &HoldTimeOptions,
    &Ch1ModeOptions,
    &CutoffVoltageOptions,
    &StartupDelayOptions,
    &PositionDegreeOptions,
    &PositionMsOptions,
    &TotalShotsOptions,
    &IntervalOptions,
    &DurationOptions,
    &ApplyTimeOptions,
    &ShotsAtStepOptions,
    &DelayOptions,
    &SbusChannelOptions,
    &DefaultProfileOptions,
    &LancCommandOptions,
};

}  // namespace

std::span<const OptionList* const> AllOptionLists() {
    return kAllLists;
}

const OptionList* FindOptionList(std::string_view name) {
    // Compares the whole name, case included, and returns the first match in table order.
    for (const OptionList* list : kAllLists) {
        if (list->name == name) {
            return list;
        }
    }
    return nullptr;
}

}  // namespace zelvo
