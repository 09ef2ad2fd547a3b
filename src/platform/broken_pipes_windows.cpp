#include "platform/broken_pipes.h"

namespace zelvo {

// Windows has no signal for a closed pipe: the write fails (ERROR_NO_DATA) and that is all.
void IgnoreBrokenPipes() {}

}  // namespace zelvo
