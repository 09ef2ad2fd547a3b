// zelvo-config: the configuration program. With "-c" in its arguments it codes a firmware image
// file and ends; otherwise it starts the interactive program.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/diagnostics.h"
#include "ui/build_stamp.h"
#include "ui/diagnostics_start.h"
#include "ui/program_version.h"
#include "ui/startup_arguments.h"

int main(int argc, char** argv) {
    using namespace zelvo;
    const std::string arguments = JoinArguments(argc, argv);
    if (IsEncoderMode(arguments)) {
        return RunEncoderMode(arguments);
    }

    Diagnostics diagnostics;
    StartDiagnostics(diagnostics, false);
    std::error_code error;
    RefreshBuildStamp(std::filesystem::current_path(error), RunningProgramFile());

    // The window comes with the interactive start-up; until then, say what this build can do.
    std::printf(
        "zelvo-config %u.%u.%u\n"
        "  zelvo-config -c FILE   code a firmware image file into FILE.vx\n"
        "The configurator window is not part of this build yet.\n",
        ProgramVersion::kMajor, ProgramVersion::kMinor, ProgramVersion::kBuild);
    diagnostics.CloseOutput();
    return 0;
}
