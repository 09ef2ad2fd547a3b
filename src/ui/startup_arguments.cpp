#include "ui/startup_arguments.h"

#include "firmware/encoder_mode.h"
#include "firmware/image_coding.h"
#include "platform/diagnostics.h"

#include <cstdio>
#include <cstring>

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
