#include "gui/input_gate.h"

#include <memory>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "gui/paint_now.h"

namespace zelvo {

namespace {

// Everything the user can do to a window: mouse, keys, menus and the commands of native
// controls. Paint, size, focus and timer events are not among them.
bool IsUserInput(const wxEvent& event) {
    // Update-UI events are command events too, but the toolkit sends them itself when idle.
    return event.GetEventCategory() == wxEVT_CATEGORY_USER_INPUT &&
           event.GetEventType() != wxEVT_UPDATE_UI;
}

// What the user does on purpose, as opposed to the pointer passing over a window.
bool IsAction(const wxEvent& event) {
    const wxEventType type = event.GetEventType();
    return event.IsCommandEvent() || type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP ||
           type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP || type == wxEVT_MIDDLE_DOWN ||
           type == wxEVT_MIDDLE_UP || type == wxEVT_LEFT_DCLICK || type == wxEVT_KEY_DOWN ||
           type == wxEVT_KEY_UP || type == wxEVT_CHAR || type == wxEVT_CHAR_HOOK ||
           type == wxEVT_MOUSEWHEEL;
}

wxEventLoopBase* ActiveLoop() {
    return wxEventLoopBase::GetActive();
}

}  // namespace

InputGate::InputGate() {
    wxEvtHandler::AddFilter(this);
}

InputGate::~InputGate() {
    wxEvtHandler::RemoveFilter(this);
}

void InputGate::Run(const std::function<void()>& work) {
    if (depth_ == 0) {
        loopAtStart_ = ActiveLoop();
        pumpedInCommand_ = false;
    }
    ++depth_;
    work();
    if (depth_ == 1 && pumpedInCommand_) {
        Drain();
    }
    --depth_;
    if (depth_ == 0) {
        if (busyCursor_) {
            busyCursor_ = false;
            wxEndBusyCursor();
        }
        std::vector<std::function<void()>> actions;
        actions.swap(whenFree_);
        for (auto& action : actions) {
            action();
        }
    }
}

bool InputGate::RunUnlessClosed(const std::function<void()>& work) {
    if (Closed()) {
        return false;
    }
    Run(work);
    return true;
}

void InputGate::WhenFree(std::function<void()> action) {
    if (!Closed()) {
        action();
        return;
    }
    whenFree_.push_back(std::move(action));
}

void InputGate::PumpPaintOnly() {
    if (pumping_) {
        return;
    }
    pumpedInCommand_ = true;
    pumping_ = true;
    // A command that pumps takes its time: the pointer says so until it ends.
    if (Busy() && !busyCursor_) {
        busyCursor_ = true;
        wxBeginBusyCursor();
    }
    // Closed windows leave the screen and the areas they uncover come back as exposures, which
    // the yield below reads; the windows are then painted at once. Painting also hands the
    // display server what the program asked of it so far (a closed dialog's unmapping among it),
    // so that the server's answers are queued for the next look at the events.
    PaintShownWindowsNow();
    // Input is let through to the toolkit here so that it is consumed now, by the filter below,
    // rather than kept back and delivered once the operation is over.
    const long categories = wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT;
    if (wxEventLoopBase* loop = ActiveLoop()) {
        loop->YieldFor(categories);
    } else if (wxTheApp != nullptr) {
        std::unique_ptr<wxEventLoopBase> temporary(wxTheApp->GetTraits()->CreateEventLoop());
        wxEventLoopActivator activate(temporary.get());
        temporary->YieldFor(categories);
    }
    PaintShownWindowsNow();
    pumping_ = false;
    if (!Busy()) {
        std::vector<std::function<void()>> actions;
        actions.swap(whenFree_);
        for (auto& action : actions) {
            action();
        }
    }
}

void InputGate::Drain() {
    PumpPaintOnly();
}

void InputGate::ForwardKeyReleases(wxWindow* topLevel, std::function<void(int)> handler) {
    keyWindow_ = topLevel;
    keyHandler_ = std::move(handler);
}

int InputGate::AddResync(std::function<void()> resync) {
    const int token = nextResync_++;
    resyncs_.emplace_back(token, std::move(resync));
    return token;
}

void InputGate::RemoveResync(int token) {
    std::erase_if(resyncs_, [token](const auto& entry) { return entry.first == token; });
}

bool InputGate::Swallowing() const {
    // A modal dialog opened by the command runs a loop of its own; its input is the answer the
    // command waits for.
    return pumping_ || (Busy() && ActiveLoop() == loopAtStart_);
}

int InputGate::FilterEvent(wxEvent& event) {
    if (!IsUserInput(event)) {
        return Event_Skip;
    }
    // Pointer moves, enter and leave pass: the native widgets keep track of the pointer with
    // them, and they start nothing.
    if (Swallowing() && IsAction(event)) {
        ++swallowed_;
        if (event.IsCommandEvent()) {
            // The native control has already taken the user's change; undo it where it shows.
            for (auto& [token, resync] : resyncs_) {
                resync();
            }
        }
        return Event_Processed;
    }
    if (event.GetEventType() == wxEVT_KEY_UP && keyHandler_ && keyWindow_ != nullptr) {
        wxWindow* target = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (target != nullptr && wxGetTopLevelParent(target) == keyWindow_) {
            const int code = VirtualKeyCode(static_cast<wxKeyEvent&>(event).GetKeyCode());
            if (code != 0) {
                keyHandler_(code);
            }
        }
    }
    return Event_Skip;
}

int VirtualKeyCode(int key) {
    if (key >= WXK_F1 && key <= WXK_F24) {
        return 0x70 + (key - WXK_F1);
    }
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return key;
    }
    if (key >= 'a' && key <= 'z') {
        return key - 'a' + 'A';
    }
    switch (key) {
        case WXK_BACK:
            return 0x08;
        case WXK_TAB:
            return 0x09;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            return 0x0D;
        case WXK_SHIFT:
            return 0x10;
        case WXK_CONTROL:
            return 0x11;
        case WXK_ALT:
            return 0x12;
        case WXK_ESCAPE:
            return 0x1B;
        case WXK_SPACE:
            return 0x20;
        case WXK_PAGEUP:
            return 0x21;
        case WXK_PAGEDOWN:
            return 0x22;
        case WXK_END:
            return 0x23;
        case WXK_HOME:
            return 0x24;
        case WXK_LEFT:
            return 0x25;
        case WXK_UP:
            return 0x26;
        case WXK_RIGHT:
            return 0x27;
        case WXK_DOWN:
            return 0x28;
        case WXK_INSERT:
            return 0x2D;
        case WXK_DELETE:
            return 0x2E;
        default:
            return 0;
    }
}

}  // namespace zelvo
