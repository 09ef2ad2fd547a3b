#include "platform/dll_search.h"

#include <windows.h>

namespace zelvo {

void RestrictDllSearchToSystem() {
    // The program's imports are resolved before main() runs; this covers every load by name
    // after it: ours, the toolkit's, and those the system's own libraries make for us.
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace zelvo
