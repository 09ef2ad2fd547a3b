#pragma once

#include <functional>
#include <string>

#include <wx/gdicmn.h>

class wxImage;
class wxWindow;
class wxTopLevelWindow;

namespace zelvo::test {

// Runs the event loop until `done` holds or about five seconds have passed (the X server
// answers in its own time); answers `done()`.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for a while so that whatever was queued is handled.
void RunFor(int milliseconds);

// Clicks the middle of a widget with the pointer, through the X server.
void ClickOn(wxWindow* widget);

// Presses and releases `key` (a wxKeyCode) through the X server once `window` holds the keyboard
// focus. Until then it asks for the focus and answers false, so that a caller on a timer tries
// again on its next tick; true once the key went out.
bool PressKeyWhenFocused(wxTopLevelWindow* window, int key);

// Saves what the screen shows of a top-level window as a PNG in the build's screenshot folder;
// answers the file's path.
std::string SaveScreenshot(wxTopLevelWindow* window, const std::string& name);

// Saves `image` as a PNG in the build's screenshot folder; answers the file's path, empty when it
// could not be written.
std::string SaveScreenshotImage(const wxImage& image, const std::string& name);

// Calls `answer` with each top-level dialog when it shows, from the event loop.
class DialogAnswerer {
  public:
    explicit DialogAnswerer(std::function<bool(wxTopLevelWindow*)> answer);
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  private:
    class Watcher;
    Watcher* watcher_;
};

}  // namespace zelvo::test
