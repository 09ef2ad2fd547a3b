#pragma once

#include <string>

#include "firmware/progress_dialog.h"
#include "ui/main_window_logic.h"

namespace zelvo {

// What the firmware update needs beyond the window: the program's arguments ("-#" asks for the
// factory option) and the view that shows the progress window (none: a model only).
struct FirmwareUpdateSetup {
    std::string arguments;
    ProgressHost* progressHost = nullptr;
};

// The window's maintenance actions done by the firmware routines: "&Update Firmware" with the
// images built into the program, the board restart (also the poll's delayed one) and the erase
// of the radio binding. The window and the services must outlive the actions.
MaintenanceActions FirmwareMaintenance(MainWindowLogic& window, const MainWindowServices& services,
                                       FirmwareUpdateSetup setup);

}  // namespace zelvo
