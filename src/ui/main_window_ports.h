#pragma once

#include <functional>
#include <optional>
#include <string>

#include "firmware/firmware_update_command.h"
#include "platform/time_formatter.h"

namespace zelvo {

class AboutBox;
class PictureViewer;

// The board maintenance the "Tools" menu and the poll call on; they live with the firmware
// upgrade and are plugged in by whoever builds the window. An empty action does nothing.
struct MaintenanceActions {
    // "&Update Firmware" from its first question on (also posted by a settings read that found
    // older firmware on the board).
    std::function<void()> firmwareUpdate;
    // The update a board needs after an operation left it so (a Total Clear on a board whose
    // firmware keeps its chain): "&Update Firmware" asking `question` (with the versions) with Yes
    // the default. How it ended.
    std::function<FirmwareUpdateOutcome(const std::string& question)> neededFirmwareUpdate = {};
    // "Restart Device", and the restart the poll's countdown ends in.
    std::function<void()> restartBoard;
    // "Clear Binding" after the user agreed (ClearBindingChecked): none when it held, else the
    // message of its failure.
    std::function<std::optional<std::string>()> clearBinding;
};

// What the window's view does for the logic.
struct MainWindowPorts {
    // Shows the About box modally over the main window and returns once one of the box's
    // commands made AboutBox::OnCommand answer true.
    std::function<void(AboutBox& box)> showAbout;
    // The window is gone: leave the main loop with this exit code.
    std::function<void(int exitCode)> quit;
    // Shows the pictures of the message log; none: pictures are captured to their file only.
    // Connect it before InitDialog, which looks it up.
    PictureViewer* pictureViewer = nullptr;
    // Writes the times of backups and unfinished operations as the user reads them (local time,
    // the user's format); none: UTC, "2026-12-16T10:15:00Z".
    TimeFormatter timeText = {};
};

}  // namespace zelvo
