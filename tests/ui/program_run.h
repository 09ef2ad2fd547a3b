#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backup/board_backup.h"
#include "form/templates.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/embedded_resources.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"
#include "ui/board_maintenance.h"
#include "ui/main_window_logic.h"

namespace zelvo::test {

// The bus: the board and the clock stay from one program run to the next, as a board on a desk
// does.
struct Bus {
    Bus(const std::string& preset, const std::vector<uint8_t>& state)
        : board(hid.AddBoard(*sim::FindBoardPreset(preset))) {
        if (!state.empty()) {
            std::string error;
            EXPECT_TRUE(sim::LoadBoardState(board, state, "sweep", &error)) << error;
        }
    }
    VirtualClock clock{1000};
    sim::SimHidBackend hid{clock};
    sim::Board& board;
};

// One run of the configuration program: its window over the bus, every question answered Yes
// unless answers are queued,
// backups in `backups`.
struct ProgramRun {
    ProgramRun(Bus& bus, const std::filesystem::path& backups)
        : link(bus.hid, bus.clock, diagnostics, &events) {
        link.LoadDll();
        prompts.SetDefaultAnswer(true);
        BackupSettings settings;
        settings.folder = backups;
        settings.programVersion = "sweep";
        // Every backup a second after the last, whatever the virtual clock says.
        settings.now = [this] {
            return std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} +
                   std::chrono::seconds{seconds++};
        };
        services = std::make_unique<MainWindowServices>(MainWindowServices{
            link, prompts, events, resources, diagnostics, bus.clock, backups, settings});
        window = std::make_unique<MainWindowLogic>(*services);
        window->SetMaintenance(FirmwareMaintenance(*window, *services, FirmwareUpdateSetup{}));
    }
    std::string Status() { return window->MainWindow().GetText(kStatusLineId); }
    bool Noticed(const char* caption) const {
        for (const ScriptedPrompts::Asked& asked : prompts.History()) {
            if (asked.kind == ScriptedPrompts::Kind::Notice && asked.caption == caption) {
                return true;
            }
        }
        return false;
    }
    void RunPosted() {
        for (uint32_t id : events.TakePostedCommands()) {
            window->OnCommand(static_cast<uint16_t>(id));
        }
    }

    int seconds = 0;
    Diagnostics diagnostics{nullptr};
    RecordingEventLoop events;
    DeviceLink link;
    ScriptedPrompts prompts;
    EmbeddedResources resources;
    std::unique_ptr<MainWindowServices> services;
    std::unique_ptr<MainWindowLogic> window;
};

}  // namespace zelvo::test
