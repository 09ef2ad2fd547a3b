#pragma once

#include <cstddef>
#include <string>

namespace zelvo {

// The largest plain image file the program takes in; the boards' flash is far smaller.
inline constexpr size_t kFirmwareFileMaxBytes = 16 * 1024 * 1024;

enum class EncodeResult { Written, NoFileName, Failed };

struct EncodeOutcome {
    EncodeResult result;
    std::string message;  // why nothing was written, naming the file and the reason
};

// The "-c" command-line mode: codes the file named after the first blank of `arguments` (blanks
// included, no quote handling) into the same name + ".vx". A failure leaves nothing written and
// says why. Relative names are taken from the current directory.
EncodeOutcome EncodeFirmwareImage(const std::string& arguments);

}  // namespace zelvo
