#pragma once

#include <span>
#include <string>
#include <string_view>

#include "settings/setting_catalogue.h"

namespace zelvo::cli {

// A setting as scripts name it: the catalogue's row.
using NamedSetting = SettingRow;

// Every setting `get` and `set` know, in the window's order.
std::span<const NamedSetting* const> NamedSettings();

// The setting of that name among those `get` and `set` know, or nullptr.
const NamedSetting* FindNamedSetting(std::string_view name);

// "lock-position, unlock-position, ..." for messages.
std::string KnownSettingNames();

}  // namespace zelvo::cli
