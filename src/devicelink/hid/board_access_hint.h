#pragma once

namespace zelvo {

// What the user can do about a board that is attached but cannot be opened, in the terms of the
// system the program runs on.
const char* BoardAccessHint();

}  // namespace zelvo
