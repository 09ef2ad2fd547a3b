/*
 * Words the closing lines of a failure message; menu paths are looked up in the main menu
 * template, so they follow its texts.
 */
#include "firmware/way_back.h"

#include "form/menu_path.h"
#include "form/templates.h"

namespace zelvo {

std::string WindowMenuPath(uint16_t itemId) {
    return MenuPath(MainMenuTemplate(), itemId);
}

std::string WayBackText(const std::string& backupName, Face face) {
    // The empty text doubles as the signal by which WithWayBack leaves out the separator.
    if (backupName.empty()) {
        return "";
    }
    const std::string saved =
        "The settings the board held before are saved in the backup " + backupName + ".\n";
    if (face == Face::Window) {
        return saved + "To write them back: " + WindowMenuPath(kMenuRestoreBackupId);
    }
    return saved + "To write them back: zelvo-cli restore " + backupName +
           " (in the window: " + WindowMenuPath(kMenuRestoreBackupId) + ")";
}

std::string WithWayBack(std::string message, const std::string& backupName, Face face) {
    const std::string wayBack = WayBackText(backupName, face);
    // Without this test a message with no backup would end in a dangling blank line.
    if (!wayBack.empty()) {
        message += "\n\n" + wayBack;
    }
    return message;
}

}  // namespace zelvo
