#include "support/cli_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "test_paths.h"

namespace zelvo::test {

CliChild::CliChild(const TempDir& dir, const std::vector<std::string>& arguments)
    : outFile_((dir / "child-out.txt").string()) {
    int in[2];
    int err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes");
    }
    const std::string program = std::string(ZELVO_BIN_DIR) + "/zelvo-cli";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::string directory = dir.Path().string();
    // The state folder (where the backups and the operation records go) as RunCli gives it.
    const std::string stateHome = (dir / "state").string();

    // A write to a program that has ended fails instead of ending the test.
    ::signal(SIGPIPE, SIG_IGN);
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (pid_ == 0) {
        // The child gets the test's signal dispositions reset to the defaults by exec, except
        // ignored ones: make sure the two the test sends are not ignored.
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        ::signal(SIGQUIT, SIG_DFL);
        ::signal(SIGPIPE, SIG_DFL);
        const int out = ::open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::chdir(directory.c_str()) != 0 ||
            ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1) != 0 ||
            ::dup2(in[0], STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
            ::dup2(err[1], STDERR_FILENO) < 0) {
            ::_exit(127);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(err[1]);
    inFd_ = in[1];
    errFd_ = err[0];
}

CliChild::~CliChild() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        Wait();
    }
}

bool CliChild::ReadSomeError() {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(errFd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        err_.append(buffer, static_cast<size_t>(got));
        return true;
    }
}

bool CliChild::WaitForError(const std::string& text) {
    size_t from = 0;
    while (err_.find(text, from) == std::string::npos) {
        // Text may straddle two reads: look again from just before the new part.
        from = err_.size() > text.size() ? err_.size() - text.size() : 0;
        if (!ReadSomeError()) {
            return err_.find(text) != std::string::npos;
        }
    }
    return true;
}

void CliChild::WriteLine(const std::string& line) {
    const std::string bytes = line + "\n";
    if (::write(inFd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("cannot write to the program");
    }
}

void CliChild::Signal(int signal) {
    ::kill(pid_, signal);
}

CliChild::Ending CliChild::Wait() {
    Ending ending;
    if (pid_ <= 0) {
        return ending;
    }
    if (inFd_ >= 0) {
        ::close(inFd_);
        inFd_ = -1;
    }
    while (ReadSomeError()) {
    }
    ::close(errFd_);
    errFd_ = -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (WIFEXITED(status)) {
        ending.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        ending.signal = WTERMSIG(status);
    }
    ending.out = ReadFileText(outFile_);
    ending.err = err_;
    return ending;
}

}  // namespace zelvo::test
