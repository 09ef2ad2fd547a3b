#pragma once

namespace zelvo::cli {

// What zelvo-cli's exit status tells a script. The README and --help list the same.
enum ExitCode : int {
    kExitDone = 0,      // the command did what it was asked
    kExitFailed = 1,    // the operation failed; its status text is on standard error
    kExitUsage = 2,     // bad usage: unknown command or option, a missing or bad value
    kExitNoBoard = 3,   // no board found, or the board cannot be opened
    kExitDeclined = 4,  // a question was answered No
};

}  // namespace zelvo::cli
