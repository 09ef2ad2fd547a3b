#include "shell/cli/setting_names.h"

#include <algorithm>

#include "form/parachute_controls.h"
#include "form/templates.h"

namespace zelvo::cli {
namespace {

// The one table of names. The first six are what the main window shows; the others lie outside
// its visible area but are the board's settings all the same (the default profile only on the
// main window, the cut-off voltage only where the board type lets it be set).
constexpr NamedSetting kNamedSettings[] = {
    {kLockPositionChoice, "lock-position"},        // "Lock Position:"
    {kUnlockPositionChoice, "unlock-position"},    // "Unlock Position:"
    {kHoldTimeChoice, "hold-time"},                // "Unlock Hold Time:"
    {kCh1ModeChoice, "ch1-mode"},                  // "CH1 Mode:"
    {kCh1Position1Choice, "ch1-position-1"},       // "CH1 Setup" / "Position #1:"
    {kCh1Position2Choice, "ch1-position-2"},       // "CH1 Setup" / "Position #2:"
    {kDefaultProfileChoiceId, "default-profile"},  // "Default Profile"
    {kCutoffVoltageChoice, "cutoff-voltage"},      // "Battery cutoff voltage"
    {kStartupDelayChoice, "startup-delay"},        // "Action startup delay"
};

}  // namespace

std::span<const NamedSetting> NamedSettings() {
    return kNamedSettings;
}

const NamedSetting* FindNamedSetting(std::string_view name) {
    const auto found = std::ranges::find(kNamedSettings, name, &NamedSetting::name);
    return found == std::end(kNamedSettings) ? nullptr : &*found;
}

std::string KnownSettingNames() {
    std::string names;
    for (const NamedSetting& setting : kNamedSettings) {
        if (!names.empty()) {
            names += ", ";
        }
        names += setting.name;
    }
    return names;
}

}  // namespace zelvo::cli
