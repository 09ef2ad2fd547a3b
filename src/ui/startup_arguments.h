#pragma once

#include <string>

namespace zelvo {

// The command-line arguments after the program name, joined by single blanks: the form the
// encoder mode and the factory option read them in.
std::string JoinArguments(int argc, const char* const* argv);

// "-c" anywhere in the arguments, also inside a file name, selects the encoder mode.
bool IsEncoderMode(const std::string& arguments);

// Runs the encoder mode: diagnostics on (traces to the inherited standard output), the file
// coded, nothing else. The process then ends with exit code 0.
int RunEncoderMode(const std::string& arguments);

}  // namespace zelvo
