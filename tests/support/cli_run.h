#pragma once

#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace zelvo::test {

// What a run of zelvo-cli left behind.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the built `program` ("zelvo-cli" or "zelvo-config") in `dir` with `arguments`, `input` on
// its standard input; `launcher` (a command and its options, such as UnprivilegedLauncher's) runs
// it when given. Its state folder (XDG_STATE_HOME, where the backups go) is "state" in `dir`.
CliRun RunProgram(const TempDir& dir, const std::string& program, const std::string& arguments,
                  const std::string& input = "", const std::string& launcher = "");

// Runs the built zelvo-cli in `dir` with `arguments`, `input` on its standard input.
CliRun RunCli(const TempDir& dir, const std::string& arguments, const std::string& input = "");

// A command prefix under which a child runs without root's right to read every file: empty when
// the tests already run as another user, setpriv to the user "nobody" when they run as root, and
// nothing when neither works. The child's folder must then be open to that user.
std::optional<std::string> UnprivilegedLauncher();

}  // namespace zelvo::test
