#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

#include "shell/cli/cli_globals.h"

namespace zelvo::cli {

// `options [NAME]`: the option tables for scripts. Without a name, the names of every list; with
// one, its rows as "value<TAB>text" (devices: "id<TAB>name<TAB>0xCODE<TAB>letters"). The output
// format is a contract; do not change it.
void AddOptionsCommand(CLI::App& app, CliGlobals& globals);

// The command itself; returns the exit code.
int RunOptionsCommand(const std::string& name, std::ostream& out, std::ostream& err);

}  // namespace zelvo::cli
