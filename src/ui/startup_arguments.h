#pragma once

#include <string>

namespace zelvo {

// The command-line arguments after the program name, joined by single blanks: the form the
// encoder mode and the factory option read them in.
std::string JoinArguments(int argc, const char* const* argv);

// An argument that is exactly "-c" selects the encoder mode; "-c" inside another argument (a file
// name such as "my-config.bin") does not.
bool IsEncoderMode(int argc, const char* const* argv);

// Runs the encoder mode: diagnostics on (traces to the inherited standard output), the file
// coded, nothing else. Answers the process's exit code: 0 when the coded file was written,
// otherwise non-zero after saying why on standard error.
int RunEncoderMode(const std::string& arguments);

}  // namespace zelvo
