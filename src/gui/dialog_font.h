#pragma once

#include <string>

#include <wx/font.h>

namespace zelvo {

// The font a dialog template names, or the nearest the system has: the dialog units of every
// layout are measured with it, so a close match keeps the templates' proportions.
wxFont DialogFont(const std::string& faceName, int points);

// The font the controls write with. The toolkit's themes pad their widgets more than the
// templates allow for, so the texts are set a little smaller than the font that measures the
// layout, never below 8 points.
wxFont ControlFont(const wxFont& layoutFont);

}  // namespace zelvo
