/*
 * Wires the settings forms, profile bank and device link into one transfer context, then uses it
 * for the first board read. The constructor attaches the interrupt guard, the paint pump and, when
 * backups are wanted, their hooks. The destructor takes the paint pump off the link again.
 */
#include "ui/main_window_settings.h"

#include <cstdio>

#include "backup/operation_hooks.h"
#include "settings/servo_units.h"
#include "settings/setting_layouts.h"
#include "settings/settings_forms.h"

namespace zelvo {
namespace {

void SayOnStandardError(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace

MainWindowSettings::MainWindowSettings(DeviceLink& link, Prompts& prompts, EventLoop& events,
                                       const Resources& resources, const Diagnostics& diagnostics,
                                       const BackupSettings* backups)
    : controls_(pages_, bank_, link.Identity()),
      transfer_{link,   pages_.MainWindow(), bank_,       controls_,          prompts,
                events, resources,           diagnostics, ShowBoardTypeLayout},
      interrupts_(signals_, link.GetClock(), SayOnStandardError, kSettingsInterruptTexts),
      uploadInterrupts_(signals_, link.GetClock(), SayOnStandardError, kUploadInterruptTexts) {
    // interrupts_ is declared after transfer_ and so constructed later; the guard is attached
    // here, once both exist.
    transfer_.guard = &interrupts_;
    link.SetPaintPump(&events);
    if (backups != nullptr) {
        const BackupContext backup{*backups, link, prompts, diagnostics};
        transfer_.backupArea = TransferBackupHook(backup);
        transfer_.operationEnded = TransferEndHook(backup);
    }
    transfer_.verifyWrites = true;
}

MainWindowSettings::~MainWindowSettings() {
    // The link outlives the window and its event loop.
    transfer_.link.SetPaintPump(nullptr);
}

void MainWindowSettings::BuildForms() {
    InitSettingsForms(controls_);
}

bool MainWindowSettings::StartUpRead() {
    bank_.boardBlock.fill(0);
    const bool read = ReadSettingsFromBoard(transfer_, false);
    // Taken between the read and the switch to degrees, since the switch would otherwise hide what
    // the board reported. It is taken after a failed read too.
    storedServoUnit_ = bank_.slots[0][kSlotServoUnitFlag];
    controls_.SelectServoUnit(kDegreesCommand);
    return read;
}

}  // namespace zelvo
