#include "firmware/update_failure.h"

#include "devicelink/board_pin.h"

namespace zelvo {

namespace {

// Every update writes the whole application and needs none on the board, so running it again is
// the way out of every state but a board that is gone.
constexpr const char* kRunAgainText =
    "Run the update again: it needs no working application on the board.";

std::string StateText(BoardAfterUpdate state) {
    switch (state) {
        case BoardAfterUpdate::Unchanged:
            return "Nothing on the board was changed; it runs its firmware as before. Check the "
                   "connection and run the update again.";
        case BoardAfterUpdate::Incomplete:
            return std::string("The board holds only part of the new firmware. ") + kRunAgainText;
        case BoardAfterUpdate::InUpdateMode:
            return std::string("The board is still in update mode. ") + kRunAgainText;
        case BoardAfterUpdate::LoaderWaits:
            return std::string(
                       "The board's loader refuses the application it holds and waits "
                       "for a good image. ") +
                   kRunAgainText;
        case BoardAfterUpdate::NotBack:
            return std::string("The board did not come back. Re-plug it, then ") +
                   "run the update again: it needs no working application on the board.";
        case BoardAfterUpdate::OtherFirmware:
            return std::string("The board does not run the image it was sent. ") + kRunAgainText;
    }
    return kRunAgainText;
}

}  // namespace

std::string SettingsPartlyErasedText(const std::string& backupName) {
    return "The board's stored settings were partly erased. The backup " + backupName +
           " holds them, and running the update again writes them back.";
}

std::string UpdateFailureText(const UpdateFailure& failure, const std::string& backupName) {
    return WithWayBack(failure.what + "\n" + StateText(failure.state), backupName);
}

}  // namespace zelvo
