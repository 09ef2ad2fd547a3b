#pragma once

#include <filesystem>
#include <functional>

#include "devicelink/device_link.h"
#include "platform/diagnostics.h"
#include "platform/hid_backend.h"
#include "platform/prompts.h"

namespace zelvo {

// The exit code after "DLL Fatal Error": the program could not start.
inline constexpr int kBindFailedExitCode = 1;
// The exit code when the program refuses its arguments or the simulated boards they ask for.
inline constexpr int kBadArgumentsExitCode = 2;

// What the interactive start-up works with.
struct InteractiveStart {
    Diagnostics& diagnostics;
    // The HID services the link binds; they are released when the main loop has ended.
    HidBackend& hid;
    DeviceLink& link;
    // Shows "DLL Fatal Error" when the HID services cannot be bound.
    Prompts& prompts;
    // The current directory ("debug.cmd", "debug.log", "build.dat").
    std::filesystem::path workingDirectory;
    std::filesystem::path programFile;
    // Creates the main window with icon kMainWindowIconId and runs the main loop, in which the
    // shown window's start-up talks to the board (MainWindowLogic::InitBoard); answers the quit
    // message's exit code.
    std::function<int()> runMainWindow;
};

// The interactive program after the encoder mode was ruled out: diagnostics, the build stamp,
// the HID services, then the main window and its loop. Answers the process's exit code.
int RunInteractive(InteractiveStart& start);

}  // namespace zelvo
