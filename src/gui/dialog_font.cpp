/*
 * Picks the font that measures a dialog's layout and derives from it the smaller one its controls
 * write with.
 */
#include "gui/dialog_font.h"

#include <algorithm>

#include <wx/fontenum.h>
#include <wx/settings.h>

#include "gui/wx_text.h"

namespace zelvo {

wxFont DialogFont(const std::string& faceName, int points) {
    // Narrow sans faces come closest to the bitmap face the templates were laid out with.
    const wxString candidates[] = {ToWx(faceName), "Microsoft Sans Serif", "Liberation Sans Narrow",
                                   "DejaVu Sans Condensed", "Arial"};
    // List order is the preference; an empty face name is passed over.
    for (const wxString& face : candidates) {
        if (!face.empty() && wxFontEnumerator::IsValidFacename(face)) {
            return wxFont(wxFontInfo(points).FaceName(face));
        }
    }
    // With no candidate installed, the system's GUI font stands in at the requested size.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(points);
    return font;
}

wxFont ControlFont(const wxFont& layoutFont) {
    wxFont font = layoutFont;
    const double points = layoutFont.GetFractionalPointSize() * 0.8;
    // 12 points give 9.6; 9 give 7.2, raised to 8; 6 stay 6, as the result never exceeds the
    // layout font.
    font.SetFractionalPointSize(points < 8.0 ? std::min(8.0, layoutFont.GetFractionalPointSize())
                                             : points);
    return font;
}

}  // namespace zelvo
