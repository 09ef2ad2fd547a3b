#include "platform/console.h"

namespace zelvo {

StreamHandleKind KindOfHandle(void*) {
    return StreamHandleKind::Missing;
}

Utf8ConsoleOutput::Utf8ConsoleOutput() = default;

Utf8ConsoleOutput::~Utf8ConsoleOutput() = default;

void Utf8ConsoleOutput::Restore() {}

ParentConsole::ParentConsole() = default;

ParentConsole::~ParentConsole() = default;

void ParentConsole::Release() {}

}  // namespace zelvo
