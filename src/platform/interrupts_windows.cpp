#include "platform/interrupts.h"

#include <windows.h>

#include <atomic>

namespace zelvo {
namespace {

// The console calls the handler on a thread of its own.
std::atomic<uint32_t> requestCount{0};

BOOL WINAPI CountRequest(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        requestCount.fetch_add(1, std::memory_order_relaxed);
        return TRUE;
    }
    // Closing the console or ending the session cannot be held off: the system ends the program
    // once the handler returns, whatever it answers, and within seconds if it does not. Counting
    // it would promise the program a chance to finish that it does not get; let it go on.
    return FALSE;
}

}  // namespace

void SignalInterrupts::Catch() {
    if (catching_) {
        return;
    }
    taken_ = RequestsSoFar();
    ::SetConsoleCtrlHandler(CountRequest, TRUE);
    catching_ = true;
}

void SignalInterrupts::Release() {
    if (!catching_) {
        return;
    }
    ::SetConsoleCtrlHandler(CountRequest, FALSE);
    catching_ = false;
}

uint32_t SignalInterrupts::RequestsSoFar() {
    return requestCount.load();
}

}  // namespace zelvo
