/*
 * Runs a built program to its end through a shell command line and reads its output back from
 * files in the test's folder. Those files have fixed names, so runs sharing a folder must follow
 * one another.
 */
#include "support/cli_run.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "test_paths.h"

namespace zelvo::test {

CliRun RunProgram(const TempDir& dir, const std::string& program, const std::string& arguments,
                  const std::string& input, const std::string& launcher) {
    WriteFileBytes(dir / "in.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string prefix = launcher.empty() ? "" : launcher + " ";
    // Backups go to the run's own folder, where the test can look at them.
    const std::string stateHome = "XDG_STATE_HOME='" + (dir / "state").string() + "' ";
    // The shell splits the arguments, so a caller must quote those that contain spaces. The
    // variable stands before the launcher, which hands it on to the program.
    const std::string command = stateHome + prefix + std::string(ZELVO_BIN_DIR) + "/" + program +
                                " " + arguments + " <in.txt >out.txt 2>err.txt";
    CliRun run;
    run.status = RunIn(dir.Path(), command);
    run.out = ReadFileText(dir / "out.txt");
    run.err = ReadFileText(dir / "err.txt");
    return run;
}

CliRun RunCli(const TempDir& dir, const std::string& arguments, const std::string& input) {
    return RunProgram(dir, "zelvo-cli", arguments, input);
}

std::optional<std::string> UnprivilegedLauncher() {
    if (::geteuid() != 0) {
        // An empty prefix is still a value, unlike the nullopt below: the caller can go ahead
        // without a launcher.
        return std::string();
    }
    // 65534 is "nobody" on every system we build on.
    const std::string setpriv = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    // Running "true" through it shows that setpriv exists and may switch the user here.
    if (std::system((setpriv + " true >/dev/null 2>&1").c_str()) == 0) {
        return setpriv;
    }
    return std::nullopt;
}

}  // namespace zelvo::test
