/*
 * Asks _isatty about the stream's descriptor; any nonzero answer counts as yes.
 */
#include "platform/terminal.h"

#include <io.h>

namespace zelvo {

bool IsTerminal(std::FILE* stream) {
    return ::_isatty(::_fileno(stream)) != 0;
}

}  // namespace zelvo
