#include "support/cli_run.h"

#include <vector>
#include "test_paths.h"

namespace zelvo::test {

CliRun RunCli(const TempDir& dir, const std::string& arguments, const std::string& input) {
    WriteFileBytes(dir / "in.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string command =
        std::string(ZELVO_BIN_DIR) + "/zelvo-cli " + arguments + " <in.txt >out.txt 2>err.txt";
    CliRun run;
    run.status = RunIn(dir.Path(), command);
    run.out = ReadFileText(dir / "out.txt");
    run.err = ReadFileText(dir / "err.txt");
    return run;
}

}  // namespace zelvo::test
