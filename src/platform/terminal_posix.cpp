/*
 * Asks isatty about the stream's descriptor, where 1 means a terminal.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace zelvo {

bool IsTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

}  // namespace zelvo
