#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zelvo {

// The program's command line as UTF-8 arguments. Linux hands them over as they are; on Windows
// the arguments main() gets are in the local code page, which cannot hold every file name, so
// they are taken from the system's wide-character command line instead.
class ProgramArguments {
  public:
    ProgramArguments(int argc, char** argv);
    ProgramArguments(const ProgramArguments&) = delete;
    ProgramArguments& operator=(const ProgramArguments&) = delete;

    int Count() const { return static_cast<int>(strings_.size()); }
    // argv-style: Count() pointers followed by a null one; they live as long as this object.
    char** Values() { return pointers_.data(); }

  private:
    // The arguments as this system hands them over, from `argv` where it has nothing better.
    static std::vector<std::string> SystemArguments(int argc, char** argv);

    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// The id the system gives the running process.
uint64_t CurrentProcessId();

// The program file that is running, or an empty path when the system will not say.
std::filesystem::path RunningProgramFile();

}  // namespace zelvo
