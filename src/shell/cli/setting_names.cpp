/*
 * Narrows the setting catalogue to the rows scripts may name: FindNamedSetting treats a row whose
 * scriptOrder is 0 as unknown, and KnownSettingNames joins the listed names for messages.
 */
#include "shell/cli/setting_names.h"

namespace zelvo::cli {

std::span<const NamedSetting* const> NamedSettings() {
    return ScriptedSettings();
}

const NamedSetting* FindNamedSetting(std::string_view name) {
    const NamedSetting* setting = FindSetting(name);
    return setting != nullptr && setting->scriptOrder != 0 ? setting : nullptr;
}

std::string KnownSettingNames() {
    std::string names;
    for (const NamedSetting* setting : NamedSettings()) {
        if (!names.empty()) {
            names += ", ";
        }
        names += setting->name;
    }
    return names;
}

}  // namespace zelvo::cli
