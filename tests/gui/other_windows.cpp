/*
 * Looks at the windows of other processes straight through Xlib, so that a test can find a child
 * program's window, measure it, read the screen and ask the window to close. Each query opens a
 * display connection of its own and closes it on return; only window ids pass from one call to the
 * next. Windows are found among the shown children of the root by process id and the start of the
 * title. WaitForWindowOf repeats that search, and the id it answers can be given to PlaceOf and
 * AskToClose.
 */
#include "gui/other_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "gui/child_program.h"

namespace zelvo::test {

namespace {

// The test's own connection to the display, apart from the toolkit's.
struct DisplayDeleter {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayDeleter>;

// Connects to the display named by the DISPLAY variable. The pointer is null when that fails, so
// callers test it first.
DisplayPtr OpenDisplay() {
    return DisplayPtr(XOpenDisplay(nullptr));
}

std::optional<long> WindowPid(Display* display, Window window) {
    // True asks only for an atom that already exists: if no client ever made it, no window can
    // carry the property.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) {
        return std::nullopt;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<long> pid;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
        // Xlib hands out items of format 32 as C longs, even where a long has 64 bits, so the
        // value must be read as a long and not as a 32-bit integer.
        pid = *reinterpret_cast<long*>(data);
    }
    // Freed whatever the check above said, since Xlib may return memory for a property of an
    // unexpected shape too.
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

std::string WindowTitle(Display* display, Window window) {
    XTextProperty property{};
    std::string title;
    if (XGetWMName(display, window, &property) != 0 && property.value != nullptr) {
        // Copied by its length, without counting on a terminator. A window without a name gives an
        // empty title.
        title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    return title;
}

// Calls `visit` with every shown child of the root window.
template <typename Visit>
void ForEachShownTopLevel(Display* display, Visit visit) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Gives the direct children of the root only, from the bottom of the stack to the top.
    // Top-level windows are found there as long as no window manager puts them into frames of its
    // own.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            visit(children[i]);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
}

// The first shown top-level window of process `pid` whose title starts with `title`.
std::optional<XWindowId> FindWindowOf(long pid, const std::string& title) {
    DisplayPtr display = OpenDisplay();
    if (!display) {
        return std::nullopt;
    }
    std::optional<XWindowId> found;
    ForEachShownTopLevel(display.get(), [&](Window window) {
        // The walk cannot be broken off, so `found` makes it pass over the rest. A window without
        // a process id gives nullopt, which equals no pid, and an empty `title` fits each window
        // of the process.
        if (!found && WindowPid(display.get(), window) == pid &&
            WindowTitle(display.get(), window).starts_with(title)) {
            found = window;
        }
    });
    return found;
}

}  // namespace

std::optional<WindowPlace> PlaceOf(XWindowId window) {
    const DisplayPtr display = OpenDisplay();
    if (!display) {
        return std::nullopt;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display.get(), window, &attributes) == 0) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    const Window root = DefaultRootWindow(display.get());
    // The position in the attributes is relative to the parent, so the window's own corner 0, 0 is
    // translated to the root to get screen coordinates.
    XTranslateCoordinates(display.get(), window, root, 0, 0, &x, &y, &child);
    const int screen = DefaultScreen(display.get());
    return WindowPlace{
        wxRect(x, y, attributes.width, attributes.height),
        wxRect(0, 0, DisplayWidth(display.get(), screen), DisplayHeight(display.get(), screen))};
}

std::vector<std::string> ShownWindowTitles() {
    std::vector<std::string> titles;
    DisplayPtr display = OpenDisplay();
    if (display) {
        ForEachShownTopLevel(display.get(), [&](Window window) {
            titles.push_back(WindowTitle(display.get(), window));
        });
    }
    return titles;
}

wxImage ScreenPixels(const wxRect& area) {
    DisplayPtr display = OpenDisplay();
    if (!display || area.IsEmpty()) {
        return wxImage();
    }
    // The area must lie on the screen in full: X answers a request reaching past the root's edge
    // with an error.
    XImage* shot = XGetImage(display.get(), DefaultRootWindow(display.get()), area.x, area.y,
                             static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                             AllPlanes, ZPixmap);
    if (shot == nullptr) {
        return wxImage();
    }
    // Each channel's mask as a shift and a width, for any visual of 8 bits or fewer a channel.
    auto channel = [](unsigned long mask, unsigned long pixel) {
        // Without this, the search for the lowest set bit would never end.
        if (mask == 0) {
            return static_cast<unsigned char>(0);
        }
        int shift = 0;
        while (((mask >> shift) & 1) == 0) {
            ++shift;
        }
        const unsigned long top = mask >> shift;
        // Stretches the channel to 0..255. With mask 0xF800 the shift is 11 and top is 31, so a
        // value of 16 gives 16 * 255 / 31 = 131 and 31 gives 255; a channel of 8 bits comes out
        // unchanged.
        return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / top);
    };
    wxImage image(area.width, area.height);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.SetRGB(x, y, channel(shot->red_mask, pixel), channel(shot->green_mask, pixel),
                         channel(shot->blue_mask, pixel));
        }
    }
    XDestroyImage(shot);
    return image;
}

std::optional<XWindowId> WaitForWindowOf(ChildProgram& child, const std::string& title,
                                         int timeoutMs) {
    constexpr int kLookEveryMs = 20;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Looks before checking the time, so a window already shown is found even with a timeout
        // of 0.
        if (std::optional<XWindowId> window = FindWindowOf(child.Pid(), title)) {
            return window;
        }
        // The pause between looks ends early when the child ends: then there is nothing to
        // wait for.
        if (std::chrono::steady_clock::now() > deadline || child.WaitForExit(kLookEveryMs)) {
            return std::nullopt;
        }
    }
}

bool ShowsWindow(ChildProgram& child, const std::string& title) {
    return FindWindowOf(child.Pid(), title).has_value();
}

// Sends the request a window manager sends for its close button. The program may still ask the
// user or refuse, so true means that the request went out, not that the window is gone.
bool AskToClose(XWindowId window) {
    DisplayPtr display = OpenDisplay();
    if (!display) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] =
        static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display.get(), window, False, NoEventMask, &event) != 0;
    // XSendEvent only fills a buffer; this pushes it out and waits until the server has handled
    // it.
    XSync(display.get(), False);
    return sent;
}

// The arguments go through the shell as they are, so the caller does any quoting. The output is
// dropped, and only exit status 0 counts as success.
bool Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace zelvo::test
