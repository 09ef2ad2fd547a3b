#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>

namespace zelvo::test {

class ChildProgram;

// Top-level windows of another program on the test's X display, as a window manager sees them.
// X window ids.
using XWindowId = unsigned long;

// The shown top-level window of `child` whose title starts with `title`; waits for it at most
// `timeoutMs`, and no longer than the child runs.
std::optional<XWindowId> WaitForWindowOf(ChildProgram& child, const std::string& title,
                                         int timeoutMs = 10000);

// Whether `child` shows a top-level window whose title starts with `title` now.
bool ShowsWindow(ChildProgram& child, const std::string& title);

// Where a top-level window is on the screen and how large, in the X server's pixels, beside the
// screen's own rectangle; none when the window is gone.
struct WindowPlace {
    wxRect window;
    wxRect screen;
};
std::optional<WindowPlace> PlaceOf(XWindowId window);

// Asks the window to close, as the window manager does for its close box (WM_DELETE_WINDOW).
bool AskToClose(XWindowId window);

// The titles of all shown top-level windows on the display, as the X server has them now: a
// window that the toolkit closed but never told the server about is still among them.
std::vector<std::string> ShownWindowTitles();

// What the X server shows in `area` of the screen now, read over a connection of the test's
// own, so that nothing of the program's toolkit runs meanwhile.
wxImage ScreenPixels(const wxRect& area);

// Runs xdotool (keys and pointer through the X server) with `arguments`; true on success.
bool Xdotool(const std::string& arguments);

}  // namespace zelvo::test
