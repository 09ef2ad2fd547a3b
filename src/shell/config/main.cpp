// zelvo-config: the configuration program. With "-c" in its arguments it codes a firmware image
// file and ends; otherwise it starts the interactive program.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "devicelink/device_link.h"
#include "devicelink/hid/linux_hid_backend.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/prompts.h"
#include "ui/build_stamp.h"
#include "ui/interactive_startup.h"
#include "ui/program_version.h"
#include "ui/startup_arguments.h"

namespace {

// Until the window's own message boxes are part of this build, notices go to the terminal.
class TerminalPrompts : public zelvo::Prompts {
  public:
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return false;
    }
    void Notify(const std::string& text, const std::string& caption) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    std::optional<std::string> ChooseOpenFile(const zelvo::FileDialogSpec&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseSaveFile(const zelvo::FileDialogSpec&) override {
        return std::nullopt;
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace zelvo;
    const std::string arguments = JoinArguments(argc, argv);
    if (IsEncoderMode(arguments)) {
        return RunEncoderMode(arguments);
    }

    Diagnostics diagnostics;
    RealClock clock;
    const auto hid = MakeLinuxHidBackend();
    DeviceLink link(*hid, clock, diagnostics);
    TerminalPrompts prompts;
    std::error_code error;
    InteractiveStart start{diagnostics,
                           *hid,
                           link,
                           prompts,
                           std::filesystem::current_path(error),
                           RunningProgramFile(),
                           [] {
                               // The window comes with the wxWidgets view; until then, say what
                               // this build can do.
                               std::printf(
                                   "zelvo-config %u.%u.%u\n"
                                   "  zelvo-config -c FILE   code a firmware image file into "
                                   "FILE.vx\n"
                                   "The configurator window is not part of this build yet.\n",
                                   ProgramVersion::kMajor, ProgramVersion::kMinor,
                                   ProgramVersion::kBuild);
                               return 0;
                           }};
    const int exitCode = RunInteractive(start);
    diagnostics.CloseOutput();
    return exitCode;
}
