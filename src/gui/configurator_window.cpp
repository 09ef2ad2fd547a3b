#include "gui/configurator_window.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/timer.h>

#include "form/templates.h"
#include "gui/input_gate.h"
#include "gui/local_time_text.h"
#include "ui/about_box.h"
#include "ui/board_maintenance.h"
#include "ui/program_backups.h"

namespace zelvo {

void ProgressWindowHost::Opened(ProgressDialog& dialog) {
    window_ = OpenProgressWindow(owner_, dialog.GetForm(), gate_, resources_);
}

void ProgressWindowHost::Closed(ProgressDialog&) {
    CloseWindow();
}

class ConfiguratorWindow::FirstPaintWait : public wxTimer {
  public:
    explicit FirstPaintWait(ConfiguratorWindow& window) : window_(window) {}
    void Notify() override { window_.ScheduleStartUp(); }

  private:
    ConfiguratorWindow& window_;
};

ConfiguratorWindow::ConfiguratorWindow(InputGate& gate, const ConfiguratorSetup& setup,
                                       std::function<void(int exitCode)> quit)
    : gate_(gate), progress_(gate, resources_), quit_(std::move(quit)) {
    // A box answered during a command leaves the screen before the command goes on working.
    prompts_.AfterDialogs([this] {
        if (gate_.Busy()) {
            gate_.PumpPaintOnly();
        }
    });
    // The loop's ticks and posted commands reach the logic, which does not exist yet when the
    // loop is made; neither can arrive before the main loop runs.
    loop_ = std::make_unique<WxEventLoop>(
        gate_,
        [this](uint16_t id, int notification) {
            logic_->OnCommand(id, static_cast<uint16_t>(notification));
        },
        [this](uint32_t timerId) { logic_->OnTimer(timerId); });
    services_ = std::make_unique<MainWindowServices>(
        MainWindowServices{setup.link, prompts_, *loop_, resources_, setup.diagnostics, setup.clock,
                           setup.workingDirectory, ProgramBackupSettings()});

    MainWindowPorts ports;
    ports.showAbout = [this](AboutBox& box) {
        RunAboutBox(view_, box.GetForm(), gate_, resources_);
        // The box ends on "Ok" only, which the logic's box has to have seen.
        box.OnCommand(1);
    };
    ports.quit = [this](int exitCode) { Quit(exitCode); };
    ports.pictureViewer = &pictures_;
    ports.timeText = LocalTimeText;
    logic_ = std::make_unique<MainWindowLogic>(*services_, ports);
    logic_->SetMaintenance(
        FirmwareMaintenance(*logic_, *services_, FirmwareUpdateSetup{setup.arguments, &progress_}));

    // The window shows before the board is read: the read and its questions take a second or
    // two, and the user sees meanwhile what the program is doing.
    logic_->InitWindow();
    FormView::Callbacks callbacks;
    callbacks.command = [this](uint16_t id, int notification) {
        logic_->OnCommand(id, static_cast<uint16_t>(notification));
    };
    callbacks.keyReleased = [this](int virtualKey) {
        gate_.RunUnlessClosed([&] { logic_->OnKeyUp(static_cast<uint32_t>(virtualKey)); });
    };
    callbacks.closeRequested = [this] { logic_->OnClose(); };
    view_ = new FormView(logic_->MainWindow(), gate_, resources_, callbacks);
    prompts_.SetFileOwner(view_);
    progress_.SetOwner(view_);

    // The start-up's device work follows the window's first paint, from the main loop. A window
    // that is not painted soon (one the desktop keeps hidden) does not hold it up for long.
    std::weak_ptr<bool> alive = alive_;
    if (wxWindow* status = view_->Widget(kStatusLineId)) {
        status->Bind(wxEVT_PAINT, [this, alive](wxPaintEvent& event) {
            event.Skip();
            if (alive.lock()) {
                ScheduleStartUp();
            }
        });
    }
    firstPaintWait_ = std::make_unique<FirstPaintWait>(*this);
    firstPaintWait_->StartOnce(kFirstPaintWaitMs);
}

ConfiguratorWindow::~ConfiguratorWindow() {
    firstPaintWait_.reset();
    // The progress window belongs to the main window and goes first.
    progress_.CloseWindow();
    progress_.SetOwner(nullptr);
    if (view_ != nullptr) {
        view_->Destroy();
        view_ = nullptr;
    }
}

void ConfiguratorWindow::ScheduleStartUp() {
    if (startUpScheduled_) {
        return;
    }
    startUpScheduled_ = true;
    firstPaintWait_->Stop();
    // After the paint under way, once the toolkit is back in its loop.
    std::weak_ptr<bool> alive = alive_;
    wxTheApp->CallAfter([this, alive] {
        if (alive.lock()) {
            StartUp();
        }
    });
}

void ConfiguratorWindow::StartUp() {
    // One command, as every device operation of the window: input meanwhile is dropped and
    // commands posted meanwhile (the firmware update that old firmware brings up) wait for its end.
    gate_.Run([this] {
        // On Windows each control paints on its own; all of them are on the screen before the
        // board holds the program.
        gate_.PumpPaintOnly();
        logic_->InitBoard();
    });
}

void ConfiguratorWindow::Quit(int exitCode) {
    if (view_ != nullptr) {
        prompts_.SetFileOwner(nullptr);
        progress_.SetOwner(nullptr);
        view_->Destroy();
        view_ = nullptr;
    }
    if (quit_) {
        quit_(exitCode);
    }
}

namespace {

#ifdef __WXGTK__
constexpr const char* kGdkGlVariable = "GDK_GL";
#endif

class ConfiguratorApp : public wxApp {
  public:
    bool OnInit() override {
        // The board poll wakes the toolkit every few milliseconds, and after each wake-up it
        // sends idle and update-UI events to every window. No window here handles them, so
        // they go only to windows that ask for them.
        wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
        wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
        return true;
    }
    // A closed window is only queued for deletion, to be deleted when the toolkit is idle or
    // cleaned up; this deletes the queued ones now.
    void DeleteClosedWindows() { DeletePendingObjects(); }
};

}  // namespace

ConfiguratorToolkit::ConfiguratorToolkit(int& argc, char** argv) {
    wxApp::SetInstance(new ConfiguratorApp());
#ifdef __WXGTK__
    // As it opens the display GTK looks for the visuals that suit OpenGL best, which loads the
    // OpenGL driver (with a software renderer, a whole compiler): a tenth of a second before the
    // window can show and as much private memory again as the program needs, for nothing, as no
    // window here draws with OpenGL. GTK keeps what it found on the display, so this is paid by
    // the first GTK program on a display (or on every start where the display forgets it, as a
    // virtual X server does when its last client leaves). A GDK_GL of the user's own is left as
    // it is; ours is gone once the display is open, so that programs started from here do not
    // inherit it.
    const bool ownGlSetting = std::getenv(kGdkGlVariable) == nullptr;
    if (ownGlSetting) {
        setenv(kGdkGlVariable, "disable", 1);
    }
#endif
    started_ = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
#ifdef __WXGTK__
    if (ownGlSetting) {
        unsetenv(kGdkGlVariable);
    }
#endif
    if (started_) {
        wxInitAllImageHandlers();
    }
}

ConfiguratorToolkit::~ConfiguratorToolkit() {
    // A toolkit that found no display is left as it is: cleaning it up crashes in GTK.
    if (started_) {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
}

int ConfiguratorToolkit::RunWindow(const ConfiguratorSetup& setup) {
    // Teardown: the window closes its views as it quits (each leaves its Form and the gate at
    // once), the main loop ends and the window's logic goes; then the toolkit deletes the closed
    // views, while the gate they were built on still exists, and only then does the gate go. Left
    // to the toolkit's clean-up, those deletions would come after the gate.
    InputGate gate;
    int exitCode = 0;
    {
        bool quit = false;
        ConfiguratorWindow window(gate, setup, [&](int code) {
            exitCode = code;
            quit = true;
            wxTheApp->ExitMainLoop();
        });
        if (!quit && window.View() != nullptr) {
            wxTheApp->SetTopWindow(window.View());
            wxTheApp->SetExitOnFrameDelete(false);
            wxTheApp->OnRun();
        }
    }
    static_cast<ConfiguratorApp*>(wxTheApp)->DeleteClosedWindows();
    return exitCode;
}

}  // namespace zelvo
