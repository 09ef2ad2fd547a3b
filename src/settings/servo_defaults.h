#pragma once

#include "settings/profile_bank.h"
#include "settings/setting_controls.h"

namespace zelvo {

class Prompts;

// "Reset to Defaults" of the set whose page issued it: after the user agrees, write the default
// servo positions and times of the set's control mode and bring the controls up to date. True when
// the user agreed.
bool ApplyServoDefaults(ProfileBank& bank, int set, Prompts& prompts, SettingControls& controls);

}  // namespace zelvo
