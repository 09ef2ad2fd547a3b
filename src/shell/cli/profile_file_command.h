#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

#include "shell/cli/cli_globals.h"

namespace zelvo::cli {

// `show FILE [--json]`: a profile file's header and every set it holds, each stored value with the
// text of its option-list row where a choice offers one. Needs no board.
void AddProfileFileCommand(CLI::App& app, CliGlobals& globals);

// The command itself; returns the exit code. A file that cannot be read (named with the reason),
// not a profile file, an unknown type or a data part short of its records: a message on `err` and
// a non-zero code (what could be read is printed).
int RunShowCommand(const std::string& file, bool json, std::ostream& out, std::ostream& err);

}  // namespace zelvo::cli
