#include "platform/broken_pipes.h"

#include <gtest/gtest.h>

// Windows has no signal to ignore; its side of the routine does nothing.
#ifndef _WIN32
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace zelvo {
namespace {

TEST(BrokenPipes, AWriteToAPipeWithoutAReaderFailsInsteadOfEndingTheProgram) {
    struct sigaction fatal {};
    fatal.sa_handler = SIG_DFL;
    struct sigaction before {};
    sigaction(SIGPIPE, &fatal, &before);

    IgnoreBrokenPipes();
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    // With SIGPIPE as it was, this write would end the test program.
    errno = 0;
    EXPECT_EQ(::write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);

    sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace
}  // namespace zelvo
#endif
