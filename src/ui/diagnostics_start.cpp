#include "ui/diagnostics_start.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/file_names.h"

namespace zelvo {

void StartDiagnostics(Diagnostics& diagnostics, bool force,
                      const std::filesystem::path& directory) {
    if (force) {
        diagnostics.SetDebugLevel(1);
    }
    // Only the switch file's existence counts; its contents are never read.
    if (std::ifstream(directory / kDiagnosticsSwitchFile)) {
        diagnostics.SetDebugLevel(1);
    }
    if (!diagnostics.On()) {
        return;
    }
    const std::filesystem::path logPath = directory / kDiagnosticsLogFile;
    diagnostics.CloseOutput();
    std::error_code ignored;
    std::filesystem::remove(logPath, ignored);
    // Binary: the log holds the same bytes on every system, so scripts read it the same way.
    std::FILE* log = OpenFile(logPath, "wb");
    if (log == nullptr) {
        diagnostics.SetDebugLevel(0);
        return;
    }
    diagnostics.AdoptOutput(log);
}

}  // namespace zelvo
