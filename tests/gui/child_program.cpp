/*
 * Spawns a program with its input and outputs redirected, then tracks it through a process
 * descriptor until its exit status is collected. The constructor fills the pid and descriptor,
 * WaitForExit reaps the child and stores its status, and the destructor uses that status to tell
 * whether there is still something to kill.
 */
#include "gui/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"
#include "test_paths.h"

extern char** environ;

namespace zelvo::test {

ChildProgram::ChildProgram(const std::filesystem::path& dir, const std::string& program,
                           const std::vector<std::string>& arguments)
    : dir_(dir) {
    const std::string path = std::string(ZELVO_BIN_DIR) + "/" + program;
    std::vector<std::string> words = {path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here until the spawn.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Comes before the opens, so that the relative out.txt and err.txt land in dir.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "out.txt",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "err.txt",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // On failure pid_ stays -1, which makes WaitForExit return empty at once.
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        pid_ = pid;
        // By number: the C library's declaration of pidfd_open is not usable from C++ here.
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProgram::~ChildProgram() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        // Reaps the killed child, which would otherwise stay a zombie.
        WaitForExit(5000);
    }
    if (pidfd_ >= 0) {
        ::close(pidfd_);
    }
}

std::optional<int> ChildProgram::WaitForExit(int timeoutMs) {
    // A child can be reaped only once, so later calls get the stored status.
    if (status_ || pid_ <= 0) {
        return status_;
    }
    // The process descriptor becomes readable when the child ends: no polling of waitpid.
    pollfd ended{pidfd_, POLLIN, 0};
    if (pidfd_ < 0 || ::poll(&ended, 1, timeoutMs) <= 0) {
        return std::nullopt;
    }
    int raw = 0;
    if (::waitpid(pid_, &raw, 0) != pid_) {
        return std::nullopt;
    }
    // A child ended by SIGKILL (9) gives 137.
    status_ = WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
    return status_;
}

std::string ChildProgram::ErrorOutput() const {
    return ReadFileText(dir_ / "err.txt");
}

}  // namespace zelvo::test
