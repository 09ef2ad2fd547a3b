/*
 * Runs the start-up in a fixed order and stops with an error code when the link cannot load its
 * HID services.
 */
#include "ui/interactive_startup.h"

#include "ui/build_stamp.h"
#include "ui/diagnostics_start.h"

namespace zelvo {

int RunInteractive(InteractiveStart& start) {
    StartDiagnostics(start.diagnostics, false, start.workingDirectory);
    RefreshBuildStamp(start.workingDirectory, start.programFile);
    if (!start.link.LoadDll()) {
        start.prompts.Notify(kBindFailedText, kBindFailedCaption);
        return kBindFailedExitCode;
    }
    // Without a window callback the exit code is 0.
    const int exitCode = start.runMainWindow ? start.runMainWindow() : 0;
    if (start.hid.IsBound()) {
        start.hid.Release();
    }
    return exitCode;
}

}  // namespace zelvo
