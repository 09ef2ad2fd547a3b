#include "platform/running_program.h"

#include <system_error>

namespace zelvo {

ProgramArguments::ProgramArguments(int argc, char** argv) : strings_(argv, argv + argc) {
    for (std::string& argument : strings_) {
        pointers_.push_back(argument.data());
    }
    pointers_.push_back(nullptr);
}

void UseParentConsole() {}

std::filesystem::path RunningProgramFile() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : path;
}

}  // namespace zelvo
