#pragma once

#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "settings/form_setting_controls.h"
#include "shell/cli/cli_globals.h"

namespace zelvo::cli {

// "get" and "set": the settings of one set by name, from and to the board or a profile file.
void AddSettingsCommands(CLI::App& app, CliGlobals& globals);

// The first `setCount` sets as `get` prints them, each under a "[set N]" line.
void PrintSets(FormSettingControls& controls, int setCount, std::FILE* out);
// The same as a JSON array of {"set": N, "settings": {name: value, ...}}.
nlohmann::ordered_json SetsJson(FormSettingControls& controls, int setCount);

}  // namespace zelvo::cli
