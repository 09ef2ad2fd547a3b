#include "ui/startup_arguments.h"

#include "firmware/image_coding.h"
#include "platform/diagnostics.h"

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

bool IsEncoderMode(const std::string& arguments) {
    return arguments.find("-c") != std::string::npos;
}

int RunEncoderMode(const std::string& arguments) {
    Diagnostics diagnostics;
    diagnostics.SetDebugLevel(1);
    EncodeFirmwareImage(arguments);
    return 0;
}

}  // namespace zelvo
