#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelvo::cli {

// Options that every command of zelvo-cli sees.
struct CliGlobals {
    // --simulate PRESET[,PRESET...]: run against simulated boards, attached in that order
    std::string simulatePreset;
    // --sim-state FILE, once per simulated board: load the board from, and save it to, FILE
    std::vector<std::string> simStateFiles;
    // --board SERIAL|PATH: the attached board the command works on
    std::string board;
    bool trace = false;        // --trace: every HID operation on standard error
    bool simNoAccess = false;  // --sim-no-access: the simulated board refuses every open
    // --sim-hold N: the simulated board waits for Enter before it answers its Nth report
    std::vector<uint32_t> simHolds;
    bool noBackup = false;  // --no-backup: change the board without saving its settings first
    // --sim-drop-write N: the simulated board loses the Nth MEM_WRITE data report it acknowledges
    uint32_t simDroppedWrite = 0;
    // --sim-unplug N: the simulated board leaves the bus right before its Nth report (0: never)
    uint32_t simUnplugBeforeReport = 0;
    // --sim-latency MS: each transfer to the simulated board takes MS milliseconds
    uint32_t simLatencyMs = 0;
    // --sim-real-time: the simulated board and the program run on the real clock
    bool simRealTime = false;
    // --sim-stats: a "sim-stats:" line on standard error at the end of a simulated run
    bool simStats = false;
    int exitCode = 0;  // set by the command that ran
};

}  // namespace zelvo::cli
