#pragma once

#include "backup/board_backup.h"
#include "devicelink/device_link.h"
#include "firmware/upload_interrupts.h"
#include "form/set_pages.h"
#include "platform/diagnostics.h"
#include "platform/event_loop.h"
#include "platform/interrupts.h"
#include "platform/prompts.h"
#include "platform/resources.h"
#include "settings/form_setting_controls.h"
#include "settings/profile_bank.h"
#include "transfer/settings_transfer.h"

namespace zelvo {

// The part of the main window that holds the board's settings, shared by the configuration
// program's window and zelvo-cli's window without a view: the set pages and their Forms, the
// profile bank and its controls, and the transfer between them and the board. While it exists
// its event loop's paint pump serves the link's long waits.
class MainWindowSettings {
  public:
    // Every service, and `backups` when given, must outlive the window. `backups`: where the
    // backups made before every write and Total Clear go; null: the board is changed without
    // them. Writes are always read back and checked.
    MainWindowSettings(DeviceLink& link, Prompts& prompts, EventLoop& events,
                       const Resources& resources, const Diagnostics& diagnostics,
                       const BackupSettings* backups);
    ~MainWindowSettings();
    MainWindowSettings(const MainWindowSettings&) = delete;
    MainWindowSettings& operator=(const MainWindowSettings&) = delete;

    // Tabs and pages, sliders, the "Default Profile" list, tool-tips and LEDs, each set's page.
    void BuildForms();
    // The window's first read (GetCamSettings): the board-wide block starts empty, the board is
    // read without a question, then the servo units are switched to degrees. True when the read
    // succeeded.
    bool StartUpRead();
    // Set #1's servo unit as the board stores it: the start-up read shows degrees whatever the
    // board holds, so a text of what the board holds takes the unit from here.
    uint16_t StoredServoUnit() const { return storedServoUnit_; }

    SetPages& Pages() { return pages_; }
    Form& MainWindow() { return pages_.MainWindow(); }
    const Form& MainWindow() const { return pages_.MainWindow(); }
    ProfileBank& Bank() { return bank_; }
    FormSettingControls& Controls() { return controls_; }
    TransferContext& Transfer() { return transfer_; }
    // The guard of the settings writes, Total Clears, restores and Clear Binding: the interrupt
    // key, SIGTERM, SIGHUP and SIGQUIT are held off (and told of on standard error) from an
    // erase until the board has left its update mode.
    UploadInterrupts& Interrupts() { return interrupts_; }
    // The same for the firmware update, from its first erase until the board has left its
    // loader's programming.
    UploadInterrupts& UploadInterruptsGuard() { return uploadInterrupts_; }
    // A request was held off during an operation: the program should end now.
    bool InterruptRequested() const {
        return interrupts_.Requested() || uploadInterrupts_.Requested();
    }

  private:
    SetPages pages_;
    ProfileBank bank_;
    FormSettingControls controls_;
    TransferContext transfer_;
    SignalInterrupts signals_;
    UploadInterrupts interrupts_;
    UploadInterrupts uploadInterrupts_;
    uint16_t storedServoUnit_ = kServoUnitDegrees;
};

}  // namespace zelvo
