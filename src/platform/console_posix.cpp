#include "platform/console.h"

namespace zelvo {

StreamHandleKind KindOfHandle(void*) {
    return StreamHandleKind::Missing;
}

Utf8ConsoleOutput::Utf8ConsoleOutput() = default;

Utf8ConsoleOutput::~Utf8ConsoleOutput() = default;

// Other systems' terminals take UTF-8 as they are: there is never a code page to put back.
void Utf8ConsoleOutput::Restore() {
    previousCodePage_ = 0;
}

ParentConsole::ParentConsole() = default;

ParentConsole::~ParentConsole() = default;

// A program on another system keeps the terminal it was started from; nothing was attached.
void ParentConsole::Release() {
    holding_ = false;
    previousCodePage_ = 0;
}

}  // namespace zelvo
