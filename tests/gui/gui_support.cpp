#include "gui/gui_support.h"

#include <chrono>
#include <filesystem>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

namespace zelvo::test {

namespace {

void RunOnce() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    loop->DispatchTimeout(10);
    wxTheApp->ProcessPendingEvents();
    loop->ProcessIdle();
}

}  // namespace

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return done();
        }
        RunOnce();
    }
    return true;
}

void RunFor(int milliseconds) {
    RunUntil([] { return false; }, milliseconds);
}

void ClickOn(wxWindow* widget) {
    wxUIActionSimulator simulator;
    const wxRect rect = widget->GetScreenRect();
    simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
    simulator.MouseClick();
}

std::string SaveScreenshot(wxTopLevelWindow* window, const std::string& name) {
    const std::filesystem::path folder = ZELVO_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    const wxRect rect = window->GetScreenRect();
    wxBitmap bitmap(rect.GetWidth(), rect.GetHeight());
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetLeft(),
                    rect.GetTop());
    }
    const std::string path = (folder / (name + ".png")).string();
    bitmap.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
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
