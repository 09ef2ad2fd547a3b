#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backup/backup_files.h"
#include "backup/board_backup.h"
#include "devicelink/protocol.h"
#include "form/templates.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/embedded_resources.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"
#include "support/temp_dir.h"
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
        MainWindowPorts ports;
        ports.quit = [this](int exitCode) { quitCodes.push_back(exitCode); };
        ports.timeText = [this](std::chrono::system_clock::time_point time) {
            return timeText ? timeText(time) : BackupTimeDisplay(BackupTimeText(time));
        };
        window = std::make_unique<MainWindowLogic>(*services, std::move(ports));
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
    // How the window writes times for its user; none: as the backups' names, in UTC.
    TimeFormatter timeText;
    Diagnostics diagnostics{nullptr};
    RecordingEventLoop events;
    DeviceLink link;
    ScriptedPrompts prompts;
    EmbeddedResources resources;
    std::unique_ptr<MainWindowServices> services;
    std::unique_ptr<MainWindowLogic> window;
    // The exit codes the window asked the program to end with.
    std::vector<int> quitCodes;
};

// The number, counted from the start of a settings write of lock position `lock` on a board of
// `preset` (fresh, or as `state` holds it), of the write's first erase report.
inline uint32_t FirstEraseOfAWrite(const std::string& preset,
                                   const std::vector<uint8_t>& state = {}, uint8_t lock = 140) {
    TempDir dir;
    Bus bus(preset, state);
    ProgramRun run(bus, dir / "backups");
    run.window->InitDialog();
    bus.board.ClearRecords();
    run.window->Bank().slots[0][24] = lock;
    run.window->OnCommand(kSaveSettingsButtonId);
    EXPECT_EQ(run.Status(), "OK");
    const std::vector<sim::ReportRecord>& reports = bus.board.Reports();
    for (size_t i = 0; i < reports.size(); ++i) {
        if (!sim::IsCommandPacket(reports[i].bytes) &&
            (reports[i].bytes[kMemCode] & 0xF0) == MEM_ERASE) {
            return static_cast<uint32_t>(i + 1);
        }
    }
    ADD_FAILURE() << "the write erased nothing";
    return 0;
}

}  // namespace zelvo::test
