#pragma once

#include <optional>
#include <string>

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

// Asks the window to close, as the window manager does for its close box (WM_DELETE_WINDOW).
bool AskToClose(XWindowId window);

// Runs xdotool (keys and pointer through the X server) with `arguments`; true on success.
bool Xdotool(const std::string& arguments);

}  // namespace zelvo::test
