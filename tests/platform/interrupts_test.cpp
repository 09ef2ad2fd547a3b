#include "platform/interrupts.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>

namespace zelvo {
namespace {

void (*HandlerOf(int signal))(int) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// The interrupt key, a kill, the terminal gone and the quit key.
constexpr int kRequests[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

TEST(SignalInterrupts, CountsInterruptsWhileCaughtAndPutsTheOldHandlersBack) {
    // Whatever was there before comes back: here SIGTERM and SIGHUP ignored (as under nohup),
    // the others as the test runs.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    std::map<int, struct sigaction> saved;
    for (const int signal : {SIGTERM, SIGHUP}) {
        sigaction(signal, &ignore, &saved[signal]);
    }
    std::map<int, void (*)(int)> before;
    for (const int signal : kRequests) {
        before[signal] = HandlerOf(signal);
    }

    {
        SignalInterrupts interrupts;
        interrupts.Catch();
        EXPECT_TRUE(interrupts.Catching());
        EXPECT_EQ(interrupts.Take(), 0u);
        // raise() runs the handler before it returns.
        for (const int signal : kRequests) {
            std::raise(signal);
        }
        std::raise(SIGINT);
        EXPECT_EQ(interrupts.Take(), 5u);
        EXPECT_EQ(interrupts.Take(), 0u);
        interrupts.Release();
        EXPECT_FALSE(interrupts.Catching());
        for (const int signal : kRequests) {
            EXPECT_EQ(HandlerOf(signal), before[signal]) << signal;
        }

        interrupts.Catch();
        std::raise(SIGHUP);
        EXPECT_EQ(interrupts.Take(), 1u);
        // The object going releases too.
    }
    for (const int signal : kRequests) {
        EXPECT_EQ(HandlerOf(signal), before[signal]) << signal;
    }
    for (const auto& [signal, action] : saved) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace
}  // namespace zelvo
