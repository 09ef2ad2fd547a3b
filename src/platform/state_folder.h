#pragma once

#include <filesystem>
#include <optional>

namespace zelvo {

// The folder in which the program keeps what it writes on its own for the user (the backups of
// the boards' settings): $XDG_STATE_HOME, or ~/.local/state when that is unset or not absolute;
// %LOCALAPPDATA% on Windows. None when the system names no such folder.
std::optional<std::filesystem::path> UserStateFolder();

}  // namespace zelvo
