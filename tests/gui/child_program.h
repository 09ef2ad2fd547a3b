#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::test {

// A built program run by a test as a child process in `dir`, on the test's display, with its
// standard output and error in "out.txt" and "err.txt" there. A child still running when the
// object goes is killed.
class ChildProgram {
  public:
    ChildProgram(const std::filesystem::path& dir, const std::string& program,
                 const std::vector<std::string>& arguments);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Waits at most `timeoutMs` for the child to end; its exit status once it has, as the shell
    // gives it (128 + the signal's number for a child killed by a signal).
    std::optional<int> WaitForExit(int timeoutMs);
    std::string ErrorOutput() const;

  private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::optional<int> status_;
};

}  // namespace zelvo::test
