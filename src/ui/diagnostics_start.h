#pragma once

#include <filesystem>

#include "platform/diagnostics.h"

namespace zelvo {

inline constexpr const char* kDiagnosticsSwitchFile = "debug.cmd";
inline constexpr const char* kDiagnosticsLogFile = "debug.log";

// Switches diagnostics on when `force` is set or "debug.cmd" exists in `directory`; while they
// are on, starts a new, empty "debug.log" there and sends trace lines to it. A log that cannot be
// created switches diagnostics off again, silently.
void StartDiagnostics(Diagnostics& diagnostics, bool force,
                      const std::filesystem::path& directory = {});

}  // namespace zelvo
