// zelvo-config: the configuration program. With the argument "-c" it codes a firmware image
// file and ends; otherwise it starts the interactive program, against the HID devices or, with
// "--simulate PRESET", a simulated board. "--help" and "--version" print what they name and end
// before anything else. An argument it does not take stops it before its window, with exit code 2.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "devicelink/device_link.h"
#include "platform/broken_pipes.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/diagnostics.h"
#include "platform/dll_search.h"
#include "platform/prompts.h"
#include "platform/running_program.h"
#include "shell/config/config_hid.h"
#include "ui/build_stamp.h"
#include "ui/interactive_startup.h"
#include "ui/simulation_options.h"
#include "ui/startup_arguments.h"

#ifdef ZELVO_HAVE_GUI
#include "gui/configurator_window.h"
#else
namespace {

// A build without the toolkit has no message boxes: notices go to the terminal, and what they
// tell the user to do next is worded for a command line.
class TerminalPrompts : public zelvo::Prompts {
  public:
    zelvo::Face ShownIn() const override { return zelvo::Face::CommandLine; }
    bool AskYesNo(const std::string& text, const std::string& caption,
                  zelvo::QuestionDefault) override {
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
#endif

namespace {

// The window program refuses to start on what its arguments ask: says why on standard error and,
// where the toolkit finds a display, in a message box too, since a window program started from
// the desktop has no terminal to read it in. Answers the exit code.
int RefuseStart(const std::string& error, int argc, char** argv) {
    std::fprintf(stderr, "zelvo-config: %s\n", error.c_str());
#ifdef ZELVO_HAVE_GUI
    zelvo::ConfiguratorToolkit toolkit(argc, argv);
    if (toolkit.Started()) {
        toolkit.StartPrompts().Notify(error, "zelvo-config");
    }
#else
    (void)argc;
    (void)argv;
#endif
    return zelvo::kBadArgumentsExitCode;
}

}  // namespace

int main(int systemArgc, char** systemArgv) {
    zelvo::RestrictDllSearchToSystem();
    using namespace zelvo;
    IgnoreBrokenPipes();
    ParentConsole console;
    ProgramArguments programArguments(systemArgc, systemArgv);
    int argc = programArguments.Count();
    char** argv = programArguments.Values();
    switch (FindInfoRequest(argc, argv)) {
        case InfoRequest::Help:
            std::fputs(ConfigHelpText().c_str(), stdout);
            return 0;
        case InfoRequest::Version:
            std::printf("%s\n", ConfigVersionText().c_str());
            return 0;
        case InfoRequest::None:
            break;
    }
    const std::string arguments = JoinArguments(argc, argv);
    if (IsEncoderMode(argc, argv)) {
        return RunEncoderMode(arguments);
    }
    if (const std::optional<std::string> notTaken = FindArgumentNotTaken(argc, argv)) {
        return RefuseStart(*notTaken, argc, argv);
    }
    std::string error;
    const std::optional<SimulationOptions> simulation = ParseSimulationOptions(argc, argv, &error);
    if (!simulation) {
        return RefuseStart(error, argc, argv);
    }

    Diagnostics diagnostics;
    // A simulated board runs on real time too: a restart keeps it off the bus as long as a
    // board would be.
    RealClock clock;
    std::optional<ConfigHid> hid = MakeConfigHid(*simulation, clock, &error);
    if (!hid) {
        return RefuseStart(error, argc, argv);
    }
    DeviceLink link(*hid->backend, clock, diagnostics);
    std::error_code pathError;
    const std::filesystem::path workingDirectory = std::filesystem::current_path(pathError);

#ifdef ZELVO_HAVE_GUI
    ConfiguratorToolkit toolkit(argc, argv);
    if (!toolkit.Started()) {
        std::fprintf(stderr,
                     "zelvo-config: cannot open the window: no display (is DISPLAY set?)\n");
        return 1;
    }
    Prompts& prompts = toolkit.StartPrompts();
    const ConfiguratorSetup setup{link, diagnostics, clock, workingDirectory, arguments};
    auto runMainWindow = [&] {
        console.Release();
        return toolkit.RunWindow(setup);
    };
#else
    TerminalPrompts prompts;
    auto runMainWindow = [] {
        std::printf("%sThis build has no configurator window.\n", ConfigHelpText().c_str());
        return 0;
    };
#endif

    InteractiveStart start{diagnostics,      *hid->backend,        link,         prompts,
                           workingDirectory, RunningProgramFile(), runMainWindow};
    const int exitCode = RunInteractive(start);
    diagnostics.CloseOutput();
    if (!hid->SaveState(&error)) {
        std::fprintf(stderr, "zelvo-config: %s\n", error.c_str());
        return exitCode == 0 ? 2 : exitCode;
    }
    return exitCode;
}
