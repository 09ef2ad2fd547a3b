#include "ui/board_maintenance.h"

#include "backup/update_operation.h"
#include "firmware/device_version.h"
#include "firmware/firmware_update_command.h"
#include "firmware/upgrade_context.h"
#include "firmware/upload_engine.h"
#include "ui/binding_clear.h"

namespace zelvo {

MaintenanceActions FirmwareMaintenance(MainWindowLogic& window, const MainWindowServices& services,
                                       FirmwareUpdateSetup setup) {
    MaintenanceActions actions;
    actions.firmwareUpdate = [&window, services, setup] {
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
        if (window.Backups()) {
            SetUpUpdateBackups(context, BackupContext{*window.Backups(), window.Link(),
                                                      window.Questions(), services.diagnostics});
        }
        context.uploadGuard = &window.Settings().UploadInterruptsGuard();
        LendPollTo(context);
        FirmwareUpdateCommand(context);
    };
    actions.restartBoard = [&window] { RestartBoard(window.Link()); };
    actions.clearBinding = [&window, services] {
        const BackupSettings* backups = window.Backups() ? &*window.Backups() : nullptr;
        return ClearBindingChecked(BindingClearContext{window.Link(), window.Questions(),
                                                       services.diagnostics, backups,
                                                       &window.Settings().Interrupts()});
    };
    return actions;
}

}  // namespace zelvo
