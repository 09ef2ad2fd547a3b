/*
 * Turns the toolkit's event loop by hand and plays the user: waits, clicks, types, takes
 * screenshots and answers dialogs. The waiting functions go through RunUntil, which needs an event
 * loop that is already active. Clicks and keys are only sent off, so a caller has to turn the loop
 * afterwards to see what they did.
 */
#include "gui/gui_support.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include "test_paths.h"

namespace zelvo::test {

namespace {

// One turn of the loop. The dispatch waits up to 10 ms for an event, which keeps RunUntil from
// spinning. Posted events and idle work are then run explicitly, since windows queued by Destroy
// are deleted in idle time.
void RunOnce() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    loop->DispatchTimeout(10);
    wxTheApp->ProcessPendingEvents();
    loop->ProcessIdle();
}

}  // namespace

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Asked before the first turn, so a condition that already holds costs no waiting.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return done();
        }
        RunOnce();
    }
    return true;
}

void RunFor(int milliseconds) {
    // The condition never holds, so the full time is used.
    RunUntil([] { return false; }, milliseconds);
}

void ClickOn(wxWindow* widget) {
    wxUIActionSimulator simulator;
    const wxRect rect = widget->GetScreenRect();
    simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
    simulator.MouseClick();
}

bool PressKeyWhenFocused(wxTopLevelWindow* window, int key) {
    wxWindow* focus = wxWindow::FindFocus();
    // The focus normally lies on a control inside the window, so its top-level parent is compared.
    if (focus == nullptr || wxGetTopLevelParent(focus) != window) {
        // Without a window manager nobody else hands the new window the keyboard.
        window->Raise();
        return false;
    }
    wxUIActionSimulator simulator;
    simulator.Char(key);
    return true;
}

std::string SaveScreenshot(wxTopLevelWindow* window, const std::string& name) {
    const std::filesystem::path folder = ZELVO_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    window->Refresh();
    window->Update();
    RunFor(100);
    const wxRect rect = window->GetScreenRect();
    const std::string path = (folder / (name + ".png")).string();
    // What the X server shows, read by ImageMagick: the toolkit's screen reader gives back what
    // it drew first, not what is on the screen now.
    const std::string command = "import -window root -crop " + std::to_string(rect.GetWidth()) +
                                "x" + std::to_string(rect.GetHeight()) + "+" +
                                std::to_string(rect.GetLeft()) + "+" +
                                std::to_string(rect.GetTop()) + " '" + path + "'";
    // A picture left by an earlier run must not pass for a new one when the command fails.
    std::filesystem::remove(path);
    return std::system(command.c_str()) == 0 ? path : std::string();
}

std::string SaveScreenshotImage(const wxImage& image, const std::string& name) {
    const std::filesystem::path folder = ZELVO_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    return image.IsOk() && image.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}

// Looks for new dialogs on every tick: a modal dialog's own loop runs the timers too.
class DialogAnswerer::Watcher : public wxTimer {
  public:
    explicit Watcher(std::function<bool(wxTopLevelWindow*)> answer) : answer_(std::move(answer)) {
        Start(20);
    }
    void Notify() override {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* top = wxDynamicCast(window, wxTopLevelWindow);
            // Stops at the first window that was answered: the answer may have closed it and so
            // changed the list being walked. After false the next window is tried, and all are
            // offered again 20 ms later.
            if (top != nullptr && top->IsShownOnScreen() && answer_(top)) {
                return;
            }
        }
    }

  private:
    std::function<bool(wxTopLevelWindow*)> answer_;
};

DialogAnswerer::DialogAnswerer(std::function<bool(wxTopLevelWindow*)> answer)
    : watcher_(new Watcher(std::move(answer))) {}

DialogAnswerer::~DialogAnswerer() {
    watcher_->Stop();
    delete watcher_;
}

}  // namespace zelvo::test
