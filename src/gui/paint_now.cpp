/*
 * Goes through the toolkit's list of top-level windows and brings the shown ones up to date,
 * layout first, because painting before it would show the old positions.
 */
#include "gui/paint_now.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include "gui/pending_layout.h"

namespace zelvo {

namespace {

void PaintWithChildren(wxWindow& window) {
    window.Update();
#ifdef __WXMSW__
    for (wxWindow* child : window.GetChildren()) {
        // Top-level children are left out because PaintShownWindowsNow reaches them through its
        // own list.
        if (child->IsShown() && !child->IsTopLevel()) {
            PaintWithChildren(*child);
        }
    }
#endif
}

}  // namespace

void PaintShownWindowsNow() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->IsShown()) {
            LayOutPending(*window);
            PaintWithChildren(*window);
        }
    }
}

}  // namespace zelvo
