#pragma once

#include <span>
#include <string>
#include <string_view>

#include "form/setting_code.h"

namespace zelvo::cli {

// A settings control as scripts name it: the window's label in lower case, words joined by '-'.
struct NamedSetting {
    SettingCode control;
    std::string_view name;
};

// Every setting `get` and `set` know, in the window's order.
std::span<const NamedSetting> NamedSettings();

// The setting of that name, or nullptr.
const NamedSetting* FindNamedSetting(std::string_view name);

// "lock-position, unlock-position, ..." for messages.
std::string KnownSettingNames();

}  // namespace zelvo::cli
