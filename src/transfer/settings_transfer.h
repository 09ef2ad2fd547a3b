#pragma once

#include <functional>

#include "devicelink/device_link.h"
#include "form/form.h"
#include "platform/diagnostics.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"
#include "platform/resources.h"
#include "settings/profile_bank.h"
#include "settings/setting_controls.h"

namespace zelvo {

// Texts the transfer shows.
inline constexpr const char* kReadQuestionText =
    "All changes on settings window will be overwritten\n\nAre you sure?";
inline constexpr const char* kReadQuestionCaption = "USB Device->PC";
inline constexpr const char* kWriteQuestionText =
    "All profile settings in Device will be overwritten\n\nAre you sure?";
inline constexpr const char* kWriteQuestionCaption = "PC->USB Device";
inline constexpr const char* kTotalClearQuestionText =
    "All profiles data and firmware settings\nin Device will be deleted!\n\nYou have to update "
    "the firmware and\nchoose all profile settings again\n\nAre you sure?";
inline constexpr const char* kTotalClearQuestionCaption = "Total Clear to Device";
inline constexpr const char* kWriteFailedText = "Write to Device failed\nTry to re-plug a device";
inline constexpr const char* kWriteFailedCaption = "Write Error";
inline constexpr const char* kReadingProfilesText = "Reading profiles...";
inline constexpr const char* kWritingProfilesText = "Writing profiles...";
inline constexpr const char* kNoDataText = "No data";
inline constexpr const char* kRestartingText = "Restarting...";

// Switches the main window's wiring pictures and instructions: the receiver pair, or the
// controller pair for 'R' and 'C'..'F' boards. Given by the owner of the settings controls.
using ShowBoardTypeLayoutFn = std::function<void(Form& mainWindow, bool receiver)>;

// What a settings transfer works on. The clock is the link's.
struct TransferContext {
    DeviceLink& link;
    Form& mainWindow;
    ProfileBank& bank;
    SettingControls& controls;
    Prompts& prompts;
    EventLoop& events;
    const Resources& resources;
    const Diagnostics& diagnostics;
    ShowBoardTypeLayoutFn showBoardTypeLayout;
};

// Reads the board's ProfileImage into the bank and every settings control; asks first when
// `confirm` is set. On the way it may post "&Update Firmware" (when the board's firmware is older
// than the program's image), switches the wiring layout, refreshes the firmware version (9106)
// and the identity text (9103), and ends with the status on 9101. True when the read succeeded
// or was declined; false when the board could not be read or keeps no settings the transfer
// serves.
bool ReadSettingsFromBoard(TransferContext& context, bool confirm);

enum class WriteMode {
    TotalClear = 0,  // erase the settings area
    Write = 1,       // store the bank's sets
};

// Stores the bank on the board, or erases its settings area. False when the user declined or the
// board type is not served (the board is untouched then); true otherwise, the outcome being on
// the status line 9101 (and, for a failed block write, in a message box).
bool WriteSettingsToBoard(TransferContext& context, WriteMode mode);

// "Total Clear/Reset": the total clear and, when it ran, one second later a read without
// question. False when the clear was declined or the board is not served.
bool TotalClearAndReread(TransferContext& context);

}  // namespace zelvo
