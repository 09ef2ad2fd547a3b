/*
 * Catch saves the current signal actions and installs one counting handler, Release puts the saved
 * ones back, and Take reads the count through RequestsSoFar.
 */
#include "platform/interrupts.h"

#include <atomic>
#include <csignal>
#include <iterator>

namespace zelvo {

namespace {

constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A signal handler may only touch lock-free atomics.
std::atomic<uint32_t> signalCount{0};
static_assert(std::atomic<uint32_t>::is_always_lock_free);

// Shared by all objects: a second one catching meanwhile would save CountSignal here, and the
// original actions would be lost.
struct sigaction previous[std::size(kCaughtSignals)];

extern "C" void CountSignal(int) {
    signalCount.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void SignalInterrupts::Catch() {
    if (catching_) {
        return;
    }
    // The counter is never reset, so earlier requests are left out by starting from its present
    // value. Taken before the handlers go in, it misses no request they count.
    taken_ = RequestsSoFar();
    struct sigaction action {};
    action.sa_handler = CountSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes the signal cuts short start again by themselves.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kCaughtSignals); ++i) {
        sigaction(kCaughtSignals[i], &action, &previous[i]);
    }
    catching_ = true;
}

void SignalInterrupts::Release() {
    if (!catching_) {
        return;
    }
    for (size_t i = 0; i < std::size(kCaughtSignals); ++i) {
        sigaction(kCaughtSignals[i], &previous[i], nullptr);
    }
    catching_ = false;
}

uint32_t SignalInterrupts::RequestsSoFar() {
    return signalCount.load();
}

}  // namespace zelvo
