#pragma once

namespace zelvo::cli {

// What zelvo-cli's exit status tells a script.
enum ExitCode : int {
    kExitDone = 0,      // the command did what it was asked
    kExitFailed = 1,    // the operation failed; its status text is on standard error
    kExitUsage = 2,     // bad usage: unknown command or option, a missing or bad value, or a
                        // command that changes a board with several attached and no --board
    kExitNoBoard = 3,   // no board found, or the board cannot be opened
    kExitDeclined = 4,  // a question was answered No
};

struct ExitCodeMeaning {
    ExitCode code;
    const char* text;
};

// The codes as --help lists them (the README's table says the same).
inline constexpr ExitCodeMeaning kExitCodeMeanings[] = {
    {kExitDone, "done"},
    {kExitFailed, "the operation failed; the reason is on standard error"},
    {kExitUsage,
     "bad usage: unknown command or option, a missing or bad value, or no --board for a command "
     "that changes a board while several are attached"},
    {kExitNoBoard, "no board found, or the board cannot be opened"},
    {kExitDeclined, "a question was answered No"},
};

}  // namespace zelvo::cli
