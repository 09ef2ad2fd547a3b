#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace zelvo::cli {

// "zelvo-cli 1.0.17", what --version prints.
std::string CliVersionText();

// What --help shows below the commands: the simulated boards, the exit codes and examples.
std::string CliHelpFooter();

// Accepts the names of simulated boards ("U" or "U,R"), and names the presets when a name is
// none of them.
CLI::Validator SimulatedBoardName();

// The exit code of a command line the parser refused, after saying why (or printing the help or
// the version it asked for): 0 for --help and --version, kExitUsage for everything else.
int ExitForParseError(const CLI::App& app, const CLI::ParseError& error);

}  // namespace zelvo::cli
