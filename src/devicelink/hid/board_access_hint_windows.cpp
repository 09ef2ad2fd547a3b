#include "devicelink/hid/board_access_hint.h"

namespace zelvo {

// Any user may open a board on Windows: what keeps it closed is another program that holds it.
const char* BoardAccessHint() {
    return "Close the other program that uses the board, then try again. If no other program "
           "uses it, plug the board in again.";
}

}  // namespace zelvo
