#pragma once

#include <string>
#include <vector>

#include "form/form.h"

namespace zelvo {

// The menu's texts as the view shows them: every item whose text names no access key ("&") gets
// one, on the first letter or digit of its text that no item of the same menu uses yet, so that
// each item can be reached from the keyboard on every system. Texts that have one keep it; an
// item whose letters are all taken stays without.
std::vector<std::string> MenuTextsWithAccessKeys(const std::vector<MenuItem>& items);

}  // namespace zelvo
