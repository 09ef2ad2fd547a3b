#pragma once

namespace zelvo {

// From here on the process loads DLLs by name from the system folder only, never from the
// program's own folder or the working directory, where a downloaded program may have company.
// Called first thing in main(); nothing to do where the system has no such search.
void RestrictDllSearchToSystem();

}  // namespace zelvo
