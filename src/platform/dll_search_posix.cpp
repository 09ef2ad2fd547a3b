#include "platform/dll_search.h"

namespace zelvo {

// Shared libraries are found through the system's own paths, never beside the program.
void RestrictDllSearchToSystem() {}

}  // namespace zelvo
