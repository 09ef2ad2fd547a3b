#include "platform/broken_pipes.h"

#include <csignal>

namespace zelvo {

void IgnoreBrokenPipes() {
    // Without a handler SIGPIPE ends the program; ignored, the write fails with EPIPE instead.
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace zelvo
