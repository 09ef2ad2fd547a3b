/*
 * Lays out the main window's menu as one flat list in which the number after each text is the
 * nesting depth, so the order of the entries decides what hangs under what. The list is built once
 * and handed out by const reference.
 */
#include "form/templates.h"

namespace zelvo {

const MenuTemplate& MainMenuTemplate() {
    // Servo Units at depth 1 falls under Tools at 0 before it, and takes in the two depth 2
    // entries that follow.
    static const MenuTemplate menu{
        kMainMenuId,
        {
            {kNoControlId, "&File", 0, true, false},
            {kMenuOpenId, "&Open", 1, false, false},
            {kMenuSaveSetId, "&Save Set to file", 1, false, false},
            {kMenuExitId, "E&xit", 1, false, false},
            {kNoControlId, "&Tools", 0, true, false},
            {kMenuUpdateFirmwareId, "&Update Firmware", 1, false, false},
            {kMenuTotalClearId, "Total Clear/Reset", 1, false, false},
            {kMenuClearBindingId, "Clear Binding", 1, false, false},
            {kMenuRestoreBackupId, "Restore Backup...", 1, false, false},
            {kMenuChooseBoardId, "Choose Board...", 1, false, false},
            {kMenuRestartDeviceId, "Restart Device", 1, false, false},
            {kNoControlId, "Servo Units...", 1, true, false},
            {kMenuMillisecondsId, "Milliseconds", 2, false, false},
            {kMenuDegreesId, "Degrees, Gear ratio 1:1", 2, false, true},
            // The leading backspace puts Help at the right end of the menu bar.
            {kNoControlId, "\b&Help", 0, true, false},
            {kMenuAboutId, "&About", 1, false, false},
        }};
    return menu;
}

}  // namespace zelvo
