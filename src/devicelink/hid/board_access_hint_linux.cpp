/*
 * Gives the Linux wording: device permissions first, then another program holding the board.
 */
#include "devicelink/hid/board_access_hint.h"

namespace zelvo {

const char* BoardAccessHint() {
    return "Give your user access to the board with the udev rule (see the README) or run as root, "
           "then plug the board in again. If another program holds the board, close it.";
}

}  // namespace zelvo
