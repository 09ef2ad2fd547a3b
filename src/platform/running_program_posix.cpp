/*
 * Answers for the running process from POSIX calls and, for the program file, from the link that
 * Linux keeps under /proc.
 */
#include "platform/running_program.h"

#include <unistd.h>

#include <system_error>

namespace zelvo {

std::vector<std::string> ProgramArguments::SystemArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

uint64_t CurrentProcessId() {
    return static_cast<uint64_t>(::getpid());
}

std::filesystem::path RunningProgramFile() {
    std::error_code error;
    // The error_code overload does not throw for a failed read; the caller gets an empty path.
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : path;
}

}  // namespace zelvo
