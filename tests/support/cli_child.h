#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zelvo::test {

// A run of the built zelvo-cli that a test talks to while it runs: it writes to the program's
// standard input, reads its standard error as it comes and sends it signals. Standard output goes
// to a file in `dir`; its state folder (XDG_STATE_HOME) is "state" in `dir`, as RunCli has it.
class CliChild {
  public:
    CliChild(const TempDir& dir, const std::vector<std::string>& arguments);
    ~CliChild();
    CliChild(const CliChild&) = delete;
    CliChild& operator=(const CliChild&) = delete;

    // Reads standard error until `text` has come; false when the program closed it first.
    bool WaitForError(const std::string& text);
    // The program's process id.
    pid_t Pid() const { return pid_; }
    // Everything read from standard error so far.
    const std::string& Error() const { return err_; }
    void WriteLine(const std::string& line = "");
    void Signal(int signal);

    struct Ending {
        // The exit code, or -1 when a signal ended the program.
        int exitCode = -1;
        // The signal that ended it, 0 when it exited.
        int signal = 0;
        std::string out;
        std::string err;
    };
    // Closes standard input, reads standard error to its end and waits for the program.
    Ending Wait();

  private:
    bool ReadSomeError();

    std::string outFile_;
    pid_t pid_ = -1;
    int inFd_ = -1;
    int errFd_ = -1;
    std::string err_;
};

}  // namespace zelvo::test
