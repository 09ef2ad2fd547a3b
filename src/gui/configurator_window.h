#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "firmware/progress_dialog.h"
#include "gui/form_dialog.h"
#include "gui/form_view.h"
#include "gui/picture_window.h"
#include "gui/wx_event_loop.h"
#include "gui/wx_prompts.h"
#include "platform/embedded_resources.h"
#include "ui/main_window_logic.h"

namespace zelvo {

class InputGate;

// What the configurator window works with, all owned by the caller.
struct ConfiguratorSetup {
    DeviceLink& link;
    Diagnostics& diagnostics;
    Clock& clock;
    std::filesystem::path workingDirectory;
    // The program's joined arguments ("-#" offers the factory firmware).
    std::string arguments;
};

// Opens the toolkit's progress window while an upload runs.
class ProgressWindowHost : public ProgressHost {
  public:
    ProgressWindowHost(InputGate& gate, const Resources& resources)
        : gate_(gate), resources_(resources) {}
    // The window the progress window stays above; none before the main window exists.
    void SetOwner(wxWindow* owner) { owner_ = owner; }
    void Opened(ProgressDialog& dialog) override;
    void Closed(ProgressDialog& dialog) override;
    void CloseWindow() { window_.reset(); }
    FormDialog* Window() const { return window_.get(); }

  private:
    InputGate& gate_;
    const Resources& resources_;
    wxWindow* owner_ = nullptr;
    ModelessFormDialog window_;
};

// The main window put together: the logic with its services and ports, the firmware
// maintenance, the event loop port and the view over the main Form. The gate must outlive it.
// `quit` receives the exit code once the window is gone.
//
// The window shows from the constructor on, before the board is read; the start-up's device work
// (MainWindowLogic::InitBoard) runs as one command from the main loop once the window has been
// painted, or after kFirstPaintWaitMs when it is not.
class ConfiguratorWindow {
  public:
    ConfiguratorWindow(InputGate& gate, const ConfiguratorSetup& setup,
                       std::function<void(int exitCode)> quit);
    ~ConfiguratorWindow();
    ConfiguratorWindow(const ConfiguratorWindow&) = delete;
    ConfiguratorWindow& operator=(const ConfiguratorWindow&) = delete;

    MainWindowLogic& Logic() { return *logic_; }
    // Null once the window was closed.
    FormView* View() const { return view_; }
    PictureWindow& Pictures() { return pictures_; }
    WxPrompts& MessagePrompts() { return prompts_; }
    WxEventLoop& Loop() { return *loop_; }
    ProgressWindowHost& Progress() { return progress_; }

    static constexpr int kFirstPaintWaitMs = 500;

  private:
    class FirstPaintWait;

    void ScheduleStartUp();
    void StartUp();
    void Quit(int exitCode);

    InputGate& gate_;
    EmbeddedResources resources_;
    WxPrompts prompts_;
    PictureWindow pictures_;
    ProgressWindowHost progress_;
    std::unique_ptr<WxEventLoop> loop_;
    std::unique_ptr<MainWindowServices> services_;
    std::unique_ptr<MainWindowLogic> logic_;
    FormView* view_ = nullptr;
    std::function<void(int)> quit_;
    std::unique_ptr<FirstPaintWait> firstPaintWait_;
    bool startUpScheduled_ = false;
    // Gone with the window, so that what the toolkit calls back later does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Starts the toolkit on the display, runs the window until it quits and answers the exit code.
// `prompts` shows the program's messages before the window exists.
class ConfiguratorToolkit {
  public:
    ConfiguratorToolkit(int& argc, char** argv);
    ~ConfiguratorToolkit();
    ConfiguratorToolkit(const ConfiguratorToolkit&) = delete;
    ConfiguratorToolkit& operator=(const ConfiguratorToolkit&) = delete;

    // False when there is no display to show windows on.
    bool Started() const { return started_; }
    WxPrompts& StartPrompts() { return startPrompts_; }
    int RunWindow(const ConfiguratorSetup& setup);

  private:
    bool started_ = false;
    WxPrompts startPrompts_;
};

}  // namespace zelvo
