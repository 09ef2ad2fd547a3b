#pragma once

#include "settings/form_setting_controls.h"

namespace zelvo {

// The part of the main window's initialisation that needs neither a board nor a window, in its
// order: the "Set #%d" tabs and the pages of Sets #2..#7, the main window's sliders, the "Default
// Profile" choice, the tool-tips and LED patterns, then each set's page prepared (record header,
// device list, the device-dependent choices). The window, the CLI and the tests all start from
// here; the board read and the switch to degrees follow. Runs once per SetPages; false, and
// nothing done, when the pages are already made.
bool InitSettingsForms(FormSettingControls& controls);

}  // namespace zelvo
