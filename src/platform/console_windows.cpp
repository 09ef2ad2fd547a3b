#include "platform/console.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

namespace zelvo {
namespace {

// The code page to put back when the console ends the program first; 0 when none is pending.
std::atomic<UINT> pendingCodePage{0};

BOOL WINAPI RestoreCodePageOnEnd(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        const UINT codePage = pendingCodePage.exchange(0);
        if (codePage != 0) {
            ::SetConsoleOutputCP(codePage);
        }
    }
    // Whatever ends the program goes on as it would.
    return FALSE;
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetConsoleMode(handle, &mode) != 0;
}

// Sets the console's output code page to UTF-8; answers the one to put back, or 0 when there is
// nothing to put back.
UINT SwitchToUtf8() {
    const UINT previous = ::GetConsoleOutputCP();
    if (previous == 0 || previous == CP_UTF8 || ::SetConsoleOutputCP(CP_UTF8) == 0) {
        return 0;
    }
    pendingCodePage.store(previous);
    ::SetConsoleCtrlHandler(RestoreCodePageOnEnd, TRUE);
    return previous;
}

void PutBack(UINT* codePage) {
    if (*codePage == 0) {
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::SetConsoleCtrlHandler(RestoreCodePageOnEnd, FALSE);
    pendingCodePage.store(0);
    ::SetConsoleOutputCP(*codePage);
    *codePage = 0;
}

}  // namespace

StreamHandleKind KindOfHandle(void* handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return StreamHandleKind::Missing;
    }
    // Asked first: not every system says a console handle is a character device.
    if (IsConsole(handle)) {
        return StreamHandleKind::Console;
    }
    ::SetLastError(NO_ERROR);
    switch (::GetFileType(handle)) {
        case FILE_TYPE_DISK:
            return StreamHandleKind::File;
        case FILE_TYPE_PIPE:
            return StreamHandleKind::Pipe;
        case FILE_TYPE_CHAR:
            return StreamHandleKind::Device;
        default:
            // FILE_TYPE_UNKNOWN is a kind of its own only when the call did not fail.
            return ::GetLastError() == NO_ERROR ? StreamHandleKind::Device
                                                : StreamHandleKind::Unusable;
    }
}

Utf8ConsoleOutput::Utf8ConsoleOutput() {
    if (IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE)) ||
        IsConsole(::GetStdHandle(STD_ERROR_HANDLE))) {
        previousCodePage_ = SwitchToUtf8();
    }
}

Utf8ConsoleOutput::~Utf8ConsoleOutput() {
    Restore();
}

void Utf8ConsoleOutput::Restore() {
    PutBack(&previousCodePage_);
}

ParentConsole::ParentConsole() {
    attached_ = StreamsNeedingConsole(KindOfHandle(::GetStdHandle(STD_OUTPUT_HANDLE)),
                                      KindOfHandle(::GetStdHandle(STD_ERROR_HANDLE)));
    if (!attached_.Any() || ::AttachConsole(ATTACH_PARENT_PROCESS) == 0) {
        attached_ = {};
        return;
    }
    holding_ = true;
    if (attached_.output) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (attached_.error) {
        std::freopen("CONOUT$", "w", stderr);
    }
    previousCodePage_ = SwitchToUtf8();
}

ParentConsole::~ParentConsole() {
    Release();
}

void ParentConsole::Release() {
    if (!holding_) {
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    PutBack(&previousCodePage_);
    // The streams stop holding the console's buffer before the program lets go of it.
    if (attached_.output) {
        std::freopen("NUL", "w", stdout);
    }
    if (attached_.error) {
        std::freopen("NUL", "w", stderr);
    }
    ::FreeConsole();
    holding_ = false;
}

}  // namespace zelvo
