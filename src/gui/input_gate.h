#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <wx/event.h>
#include <wx/eventfilter.h>

class wxEventLoopBase;
class wxWindow;

namespace zelvo {

// The one place that knows whether a command is running. Every command, timer tick and posted
// command of the windows runs through Run(); while one runs, the user's input that reaches the
// program through a paint pump is swallowed (never queued for later), timer ticks are dropped
// and posted commands wait. Input to a modal dialog that the command opens (a question, a file
// dialog, the About box) runs its own loop and passes.
class InputGate : public wxEventFilter {
  public:
    InputGate();
    ~InputGate() override;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    // Runs `work` as one command. Input left in the queue when a command that pumped ends was
    // made during the operation, so it is drained and dropped before the gate opens again.
    void Run(const std::function<void()>& work);
    // Runs `work` as one command unless the gate is closed, in which case it is dropped, not
    // kept for later (timer ticks, key releases). True when it ran.
    bool RunUnlessClosed(const std::function<void()>& work);
    // Busy: a command of the windows is running, from the start of Run() to its end, a modal
    // dialog it opens included. This is what the program means by busy; the main window's logic
    // keeps a narrower flag of its own (MainWindowLogic::Busy, a device operation runs) for the
    // callers that reach it without this gate.
    bool Busy() const { return depth_ > 0; }
    // Busy, or pumping paint on behalf of an operation: no command may start now. Posted
    // commands wait for the gate to open (WhenFree); ticks and key releases are dropped.
    bool Closed() const { return Busy() || pumping_; }

    // Brings the screen up to date: windows closed meanwhile disappear and what the shown ones
    // need to repaint is painted before this returns; input arriving meanwhile is swallowed.
    // Within a command the busy cursor shows from the first pump until the command ends.
    void PumpPaintOnly();

    // Called once each time the gate opens again after a command.
    void WhenFree(std::function<void()> action);

    // Key releases in `window`'s top-level window that are not swallowed, as virtual-key codes.
    void ForwardKeyReleases(wxWindow* topLevel, std::function<void(int virtualKey)> handler);

    // Native widgets may change their own state before the swallowed event reaches us (a
    // choice's selection, a menu's check mark); views register how to put theirs back from their
    // Forms. Answers a token for RemoveResync.
    int AddResync(std::function<void()> resync);
    void RemoveResync(int token);

    // Swallowed clicks, keys and commands (pointer moves are not counted).
    uint32_t SwallowedCount() const { return swallowed_; }

    int FilterEvent(wxEvent& event) override;

  private:
    bool Swallowing() const;
    void Drain();

    int depth_ = 0;
    bool pumping_ = false;
    bool pumpedInCommand_ = false;
    bool busyCursor_ = false;
    wxEventLoopBase* loopAtStart_ = nullptr;
    uint32_t swallowed_ = 0;
    std::vector<std::function<void()>> whenFree_;
    wxWindow* keyWindow_ = nullptr;
    std::function<void(int)> keyHandler_;
    std::vector<std::pair<int, std::function<void()>>> resyncs_;
    int nextResync_ = 1;
};

// The Windows virtual-key code of a key, 0 for keys the program has no use for.
int VirtualKeyCode(int wxKeyCode);

}  // namespace zelvo
