#pragma once

#include "firmware/upgrade_context.h"

namespace zelvo {

// The update's questions: a board with older firmware than the program's image, and every other
// board; each (kUnfinishedUpdateQuestion too) is followed by the board's and the image's version,
// both as the board reads a version ("Board 1.0.9, new 1.256.20" on a 'U' board), and for a board
// that runs the image's version already by kAlreadyCurrentText, for one that runs a newer one by
// kBoardNewerText.
inline constexpr const char* kOldFirmwareQuestion =
    "Old firmware detected!\n\nWould you like to perform an upgrade?";
inline constexpr const char* kUpdateAgainQuestion = "Are you sure?";
inline constexpr const char* kAlreadyCurrentText =
    "The board already runs this firmware. Update again?";
inline constexpr const char* kBoardNewerText =
    "The board runs newer firmware than this program's. Install the older one?";
// Instead of those, for a board whose last update did not finish (its record says so, or its
// loader waits for an application): the update is what it needs, so Yes is the default.
inline constexpr const char* kUnfinishedUpdateQuestion =
    "The last firmware update on this board did not finish; the board may not work until it is "
    "updated. Update now?";

// How the "Update Firmware" command ended. The window ignores it; zelvo-cli turns it into its
// exit code.
enum class FirmwareUpdateOutcome {
    // The images are samples and the board is real: nothing was done.
    RefusedSampleImages,
    // The board's generation is above the image's: only the message was shown.
    NotSupported,
    // The user answered No.
    Declined,
    Succeeded,
    // The update failed, or its backup did and it did not start.
    Failed,
};

// The "Update Firmware" command, one operation on the board it starts with: refuses an image that
// would reach outside the board's application area before touching the board, compares the
// versions, asks, stops the poll, runs the update that fits the board's family, waits for the
// board and checks that it runs the image, shows "OK" or "Failed" on the status line (a failure
// also in a message box that says what the board is doing now, what to do and where its backup
// is), starts the poll again and shows the board's version.
FirmwareUpdateOutcome FirmwareUpdateCommand(UpgradeContext& context);

// The sample images of this build are only for simulated boards: true when the image the board
// would get is a sample and the link speaks to hardware.
bool RefusesSampleImages(UpgradeContext& context);

}  // namespace zelvo
