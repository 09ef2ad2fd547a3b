#pragma once

#include <cstdint>
#include <string>

#include "form/dialog_template.h"

namespace zelvo {

// How a text for the user names a menu item: its pop-up menus and its own text, as the menu bar
// shows them and without their access-key marks ("Tools > Restore Backup..."). Empty for an id
// the menu does not hold.
std::string MenuPath(const MenuTemplate& menu, uint16_t itemId);

}  // namespace zelvo
