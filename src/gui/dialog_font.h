#pragma once

#include <string>

#include <wx/font.h>

namespace zelvo {

// The font a dialog template names, or the nearest the system has: the dialog units of every
// layout are measured with it, so a close match keeps the templates' proportions.
wxFont DialogFont(const std::string& faceName, int points);

}  // namespace zelvo
