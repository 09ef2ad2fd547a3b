#pragma once

#include <cstdio>

namespace zelvo {

// True when `stream` goes to a terminal (a console on Windows), where a line may be redrawn in
// place; false for a file or a pipe, which keep every character written.
bool IsTerminal(std::FILE* stream);

}  // namespace zelvo
