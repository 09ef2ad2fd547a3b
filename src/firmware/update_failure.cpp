#include "firmware/update_failure.h"

#include "firmware/way_back.h"
#include "form/templates.h"

namespace zelvo {

namespace {

// "run the update again", as the face names the update.
std::string RunAgain(Face face) {
    return face == Face::Window ? "run " + WindowMenuPath(kMenuUpdateFirmwareId) + " again"
                                : std::string("run the update again");
}

// Every update writes the whole application and needs none on the board, so running it again is
// the way out of every state but a board that is gone.
std::string RunAgainText(Face face) {
    std::string text = RunAgain(face) + ": it needs no working application on the board.";
    text[0] = 'R';
    return text;
}

std::string StateText(BoardAfterUpdate state, Face face) {
    switch (state) {
        case BoardAfterUpdate::Unchanged:
            return "Nothing on the board was changed; it runs its firmware as before. Check the "
                   "connection and " +
                   RunAgain(face) + ".";
        case BoardAfterUpdate::Incomplete:
            return "The board holds only part of the new firmware. " + RunAgainText(face);
        case BoardAfterUpdate::InUpdateMode:
            return "The board is still in update mode. " + RunAgainText(face);
        case BoardAfterUpdate::LoaderWaits:
            return "The board's loader refuses the application it holds and waits for a good "
                   "image. " +
                   RunAgainText(face);
        case BoardAfterUpdate::NotBack:
            return "The board did not come back. Re-plug it, then " + RunAgain(face) +
                   ": it needs no working application on the board.";
        case BoardAfterUpdate::OtherFirmware:
            return "The board does not run the image it was sent. " + RunAgainText(face);
    }
    return RunAgainText(face);
}

}  // namespace

std::string SettingsPartlyErasedText(const std::string& backupName) {
    return "The board's stored settings were partly erased. The backup " + backupName +
           " holds them, and running the update again writes them back.";
}

std::string UpdateFailureText(const UpdateFailure& failure, const std::string& backupName,
                              Face face) {
    return WithWayBack(failure.what + "\n" + StateText(failure.state, face), backupName, face);
}

}  // namespace zelvo
