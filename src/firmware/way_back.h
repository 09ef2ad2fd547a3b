#pragma once

#include <cstdint>
#include <string>

#include "platform/prompts.h"

namespace zelvo {

// The lines a failure message ends with: where the settings the board held before the operation
// are kept, and how to write them back, worded for the face that shows the message (the command
// on the command line, the menu item in the window). Empty when no backup was saved.
std::string WayBackText(const std::string& backupName, Face face);
// `message`, followed by a blank line and WayBackText when a backup was saved.
std::string WithWayBack(std::string message, const std::string& backupName, Face face);

// How a message names the window's menu item `itemId` ("Tools > Update Firmware").
std::string WindowMenuPath(uint16_t itemId);

}  // namespace zelvo
