#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devicelink/device_link.h"
#include "form/templates.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/embedded_resources.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"
#include "support/temp_dir.h"
#include "ui/about_box.h"
#include "ui/board_maintenance.h"
#include "ui/main_window_logic.h"

namespace zelvo::test {

// An event loop whose paint pump runs a hook: what a real pump would take off the queue (a poll
// tick, a click, a key) reaches the window while the device operation is still running.
class PumpingEventLoop : public RecordingEventLoop {
  public:
    void PumpPaintOnly() override {
        RecordingEventLoop::PumpPaintOnly();
        if (duringPump) {
            duringPump();
        }
    }
    std::function<void()> duringPump;
};

// The main window's logic over simulated boards on a virtual clock, with scripted answers, a
// record of the maintenance actions and the About boxes shown, in a fresh working directory.
struct WindowBench {
    // With a preset name, one board of that kind is plugged in.
    explicit WindowBench(const std::string& preset = "") {
        if (!preset.empty()) {
            board = &hid.AddBoard(*sim::FindBoardPreset(preset));
        }
        link.LoadDll();
    }

    MainWindowPorts Ports() {
        MainWindowPorts ports;
        ports.showAbout = [this](AboutBox& box) {
            aboutTitles.push_back(box.GetForm().Caption());
            aboutTexts.push_back(box.GetForm().GetText(kAboutTextId));
            // The view hands the box its commands until one closes it.
            EXPECT_FALSE(box.OnCommand(kNoControlId));
            EXPECT_TRUE(box.OnCommand(kAboutOkButtonId));
        };
        ports.quit = [this](int exitCode) { quitCodes.push_back(exitCode); };
        return ports;
    }
    MaintenanceActions Maintenance() {
        return MaintenanceActions{
            .firmwareUpdate = [this] { Record("firmwareUpdate"); },
            .restartBoard = [this] { Record("restartBoard"); },
            .clearBinding = [this]() -> std::optional<std::string> {
                Record("clearBinding");
                return std::nullopt;
            },
        };
    }
    // The firmware routines behind the maintenance menu instead of the recording ones, as the
    // program sets the window up.
    void UseFirmwareMaintenance() {
        window.SetMaintenance(FirmwareMaintenance(
            window,
            MainWindowServices{link, prompts, events, resources, diagnostics, clock, dir.Path()},
            FirmwareUpdateSetup{}));
    }
    void Record(const std::string& action) {
        actions.push_back(action);
        actionTimes.push_back(clock.ElapsedMs());
    }

    Form& Main() { return window.MainWindow(); }
    std::string Status() { return Main().GetText(kStatusLineId); }
    // The posted commands run, as the view's loop would run them.
    void RunPosted() {
        for (uint32_t id : events.TakePostedCommands()) {
            window.OnCommand(static_cast<uint16_t>(id));
        }
    }
    size_t MessageReads() const {
        size_t reads = 0;
        for (const sim::StringReadRecord& read : board->StringReads()) {
            reads += read.index == kMessageString ? 1 : 0;
        }
        return reads;
    }

    TempDir dir;
    VirtualClock clock{1000};
    sim::SimHidBackend hid{clock};
    sim::Board* board = nullptr;
    Diagnostics diagnostics{nullptr};
    PumpingEventLoop events;
    DeviceLink link{hid, clock, diagnostics, &events};
    ScriptedPrompts prompts;
    EmbeddedResources resources;
    std::vector<std::string> actions;
    std::vector<uint64_t> actionTimes;
    std::vector<std::string> aboutTitles;
    std::vector<std::string> aboutTexts;
    std::vector<int> quitCodes;
    MainWindowLogic window{
        MainWindowServices{link, prompts, events, resources, diagnostics, clock, dir.Path()},
        Ports(), Maintenance()};
};

}  // namespace zelvo::test
