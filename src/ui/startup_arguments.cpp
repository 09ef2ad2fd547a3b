#include "ui/startup_arguments.h"

#include "firmware/encoder_mode.h"
#include "firmware/image_coding.h"
#include "platform/diagnostics.h"
#include "simboard/sim_presets.h"
#include "ui/program_version.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace zelvo {

std::string JoinArguments(int argc, const char* const* argv) {
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            joined += ' ';
        }
        joined += argv[i];
    }
    return joined;
}

bool IsEncoderMode(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-c") == 0) {
            return true;
        }
    }
    return false;
}

InfoRequest FindInfoRequest(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            return InfoRequest::Help;
        }
        if (argument == "--version") {
            return InfoRequest::Version;
        }
    }
    return InfoRequest::None;
}

std::string ConfigHelpText() {
    return ConfigVersionText() +
           ": configure Zelvo parachute-release boards\n"
           "Usage: zelvo-config [OPTIONS]\n"
           "       zelvo-config -c FILE\n"
           "\n"
           "Options:\n"
           "  -c FILE              code the plain firmware image FILE into FILE.vx and end\n"
           "  -# N                 a firmware update writes serial number N into the board's\n"
           "                       info block (factory use)\n"
           "  --simulate PRESET    run against a simulated board instead of the HID devices\n"
           "  --sim-state FILE     load the simulated board from FILE, save it back at the end\n"
           "  --sim-messages FILE  the simulated board's message text is FILE's bytes\n"
           "  --sim-latency MS     every transfer to the simulated board takes MS milliseconds\n"
           "  --sim-real-time      accepted for zelvo-cli's sake; the window runs on real time\n"
           "  --sim-unplug N       the simulated board's cable is pulled before its Nth report\n"
           "  -h, --help           print this help and end\n"
           "  --version            print the program's version and end\n"
           "\n"
           "Simulated boards (--simulate PRESET):\n" +
           sim::BoardPresetTable("  ");
}

std::string ConfigVersionText() {
    return "zelvo-config " + ProgramVersion::Text();
}

int RunEncoderMode(const std::string& arguments) {
    Diagnostics diagnostics;
    diagnostics.SetDebugLevel(1);
    const EncodeOutcome outcome = EncodeFirmwareImage(arguments);
    if (!outcome.message.empty()) {
        std::fprintf(stderr, "zelvo-config: %s\n", outcome.message.c_str());
    }
    switch (outcome.result) {
        case EncodeResult::Written:
            return 0;
        case EncodeResult::NoFileName:
            return 2;
        case EncodeResult::Failed:
            break;
    }
    return 1;
}

}  // namespace zelvo
