#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/cli/cli_globals.h"
#include "shell/cli/cli_session.h"

namespace zelvo::cli {

// "update-firmware [--image FILE] [--yes]": the Update Firmware command with the built-in image
// of the board's family, or a plain image file of that family; prompts are answered Yes with
// --yes and No without it. "restart": restarts the board. "clear-binding": erases the radio
// binding of a 'U', 'B' or 'I' board.
void AddUpgradeCommands(CLI::App& app, CliGlobals& globals);

struct UpdateOptions {
    std::string imageFile;
    bool yes = false;
    // The bytes of imageFile, already read and checked by the caller; none: the file is read.
    std::optional<std::vector<uint8_t>> imageBytes = std::nullopt;
};
// "update-firmware": the exit code.
int RunUpdate(CliSession& session, const UpdateOptions& options);

}  // namespace zelvo::cli
