/*
 * Connects the window's maintenance actions to the firmware routines. Each action is a closure
 * that gathers its context from the window when it runs, not when it is created, so it works with
 * the link and backup settings of that moment.
 */
#include "ui/board_maintenance.h"

#include "backup/update_operation.h"
#include "firmware/device_version.h"
#include "firmware/firmware_update_command.h"
#include "firmware/upgrade_context.h"
#include "firmware/upload_engine.h"
#include "form/status_line.h"
#include "form/templates.h"
#include "ui/binding_clear.h"

namespace zelvo {

// The closures hold the window by reference but keep their own copies of `services` and `setup`.
MaintenanceActions FirmwareMaintenance(MainWindowLogic& window, const MainWindowServices& services,
                                       FirmwareUpdateSetup setup) {
    MaintenanceActions actions;
    // "&Update Firmware"; `question`, when given, replaces the comparison's.
    auto update = [&window, services, setup](const std::string& question) {
        UpgradeContext context{
            window.Link(),
            window.Questions(),
            services.events,
            services.diagnostics,
            window.MainWindow(),
            window.PendingRestart(),
            EmbeddedFirmwareImages(services.resources),
            setup.arguments,
            setup.progressHost,
            [&window] { ShowFirmwareVersion(window.Link(), window.MainWindow()); }};
        // Backups are optional; without them the update context gets no backup set-up.
        if (window.Backups()) {
            SetUpUpdateBackups(context, BackupContext{*window.Backups(), window.Link(),
                                                      window.Questions(), services.diagnostics});
        }
        context.uploadGuard = &window.Settings().UploadInterruptsGuard();
        context.neededQuestion = question;
        // Must come before the command starts, as it supplies the callbacks that stop and restart
        // the poll.
        LendPollTo(context);
        return FirmwareUpdateCommand(context);
    };
    // An empty question keeps the comparison's own wording.
    actions.firmwareUpdate = [update] { update(std::string()); };
    actions.neededFirmwareUpdate = update;
    actions.restartBoard = [&window] { RestartBoard(window.Link()); };
    actions.clearBinding = [&window, services] {
        // Points into the window's own settings without copying them; null makes the clearing skip
        // its backup.
        const BackupSettings* backups = window.Backups() ? &*window.Backups() : nullptr;
        BindingClearContext context{window.Link(), window.Questions(), services.diagnostics,
                                    backups, &window.Settings().Interrupts()};
        context.showStep = [&window](const char* step) {
            // Uses the status line that the poll also writes to.
            window.MainWindow().SetText(kStatusLineId, step);
        };
        return ClearBindingChecked(context);
    };
    return actions;
}

}  // namespace zelvo
