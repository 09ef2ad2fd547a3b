#pragma once

#include <string>

#include "support/temp_dir.h"

namespace zelvo::test {

// What a run of zelvo-cli left behind.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the built zelvo-cli in `dir` with `arguments`, `input` on its standard input.
CliRun RunCli(const TempDir& dir, const std::string& arguments, const std::string& input = "");

}  // namespace zelvo::test
