#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zelvo::test {

// The reports (numbered as the board counts them) that erase the settings area of the simulated
// `preset` board kept in `stateFile` in `dir`, when zelvo-cli runs `command` on it: learnt from a
// traced run on a copy of that file ("learn.sim"), which uses the folder's state folder as any
// run there does. Empty after a test failure when the run failed or erased nothing.
std::vector<uint32_t> LearnSettingsErases(const TempDir& dir, const std::string& preset,
                                          const std::string& stateFile, const std::string& command);

}  // namespace zelvo::test
