/*
 * Learns at which reports a command erases a board's settings by running it once with tracing on
 * and filtering the trace by request and address range.
 */
#include "support/cli_learn.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "devicelink/protocol.h"
#include "simboard/sim_presets.h"
#include "support/cli_run.h"
#include "support/traced_reports.h"

namespace zelvo::test {

std::vector<uint32_t> LearnSettingsErases(const TempDir& dir, const std::string& preset,
                                          const std::string& stateFile,
                                          const std::string& command) {
    // The run works on a copy so that the caller's state file stays as it was; overwriting lets
    // one folder be used for several lessons.
    std::filesystem::copy_file(dir / stateFile, dir / "learn.sim",
                               std::filesystem::copy_options::overwrite_existing);
    const CliRun traced =
        RunCli(dir, "--simulate " + preset + " --sim-state learn.sim --trace " + command);
    EXPECT_EQ(traced.status, 0) << traced.err;
    const sim::BoardPreset* board = sim::FindBoardPreset(preset);
    // EXPECT_EQ does not end the function, so a failed run or an unknown preset has to return
    // here, before the board pointer is used.
    if (traced.status != 0 || board == nullptr) {
        ADD_FAILURE() << "no traced run of " << command << " on " << preset;
        return {};
    }
    const sim::MemoryMap& map = board->memory;
    std::vector<uint32_t> erases =
        MemoryReportsTo(TracedReports(traced.err), MEM_ERASE | 0x01, map.settingsAddress,
                        map.settingsAddress + map.settingsSize);
    EXPECT_FALSE(erases.empty()) << command << " erased no settings on " << preset;
    return erases;
}

}  // namespace zelvo::test
