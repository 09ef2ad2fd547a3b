#include "platform/interrupts.h"

#include <gtest/gtest.h>

#include <csignal>

namespace zelvo {
namespace {

void (*HandlerOf(int signal))(int) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

TEST(SignalInterrupts, CountsInterruptsWhileCaughtAndPutsTheOldHandlersBack) {
    // Whatever was there before comes back: here SIGTERM ignored, SIGINT as the test runs.
    struct sigaction before {};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTERM, &ignore, &before);
    const auto intBefore = HandlerOf(SIGINT);

    {
        SignalInterrupts interrupts;
        interrupts.Catch();
        EXPECT_TRUE(interrupts.Catching());
        EXPECT_EQ(interrupts.Take(), 0u);
        // raise() runs the handler before it returns.
        std::raise(SIGINT);
        std::raise(SIGINT);
        std::raise(SIGTERM);
        EXPECT_EQ(interrupts.Take(), 3u);
        EXPECT_EQ(interrupts.Take(), 0u);
        interrupts.Release();
        EXPECT_FALSE(interrupts.Catching());
        EXPECT_EQ(HandlerOf(SIGINT), intBefore);
        EXPECT_EQ(HandlerOf(SIGTERM), SIG_IGN);

        interrupts.Catch();
        std::raise(SIGTERM);
        EXPECT_EQ(interrupts.Take(), 1u);
        // The object going releases too.
    }
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_IGN);
    sigaction(SIGTERM, &before, nullptr);
}

}  // namespace
}  // namespace zelvo
