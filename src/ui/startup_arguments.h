#pragma once

#include <optional>
#include <string>

namespace zelvo {

// The command-line arguments after the program name, joined by single blanks: the form the
// encoder mode and the factory option read them in.
std::string JoinArguments(int argc, const char* const* argv);

// An argument that is exactly "-c" selects the encoder mode; "-c" inside another argument (a file
// name such as "my-config.bin") does not.
bool IsEncoderMode(int argc, const char* const* argv);

// What the program is asked for instead of its work.
enum class InfoRequest { None, Help, Version };

// "--help" (or "-h") or "--version" as an argument of its own; the first of them counts.
InfoRequest FindInfoRequest(int argc, const char* const* argv);

// Nothing when the window program takes every one of its arguments: all of them in the encoder
// mode ("-c"), otherwise "--help", "-h", "--version", the simulation options with their values, and
// the factory option (an argument holding "-#", with its number right after it or as the next
// argument). Otherwise what is wrong with the first argument it does not take: an unknown option, a
// word of its own, or an option only zelvo-cli takes, with why the window does not.
std::optional<std::string> FindArgumentNotTaken(int argc, const char* const* argv);

// What "--help" prints: every argument the program takes, and the simulated boards.
std::string ConfigHelpText();

// "zelvo-config 1.0.17", what "--version" prints.
std::string ConfigVersionText();

// Runs the encoder mode: diagnostics on (traces to the inherited standard output), the file
// coded, nothing else. Answers the process's exit code: 0 when the coded file was written,
// otherwise non-zero after saying why on standard error.
int RunEncoderMode(const std::string& arguments);

}  // namespace zelvo
