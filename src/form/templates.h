#pragma once

#include <cstdint>
#include <vector>

#include "form/dialog_template.h"

namespace zelvo {

// Resources.
constexpr uint16_t kMainWindowTemplateId = 300;
constexpr uint16_t kAboutBoxTemplateId = 301;
constexpr uint16_t kSetPageTemplateId = 302;
constexpr uint16_t kProgressDialogTemplateId = 10000;
constexpr uint16_t kMainMenuId = 10;
constexpr uint16_t kGreenLedBitmap = 50;
constexpr uint16_t kRedLedBitmap = 51;
constexpr uint16_t kDarkLedBitmap = 52;
constexpr uint16_t kReceiverWiringBitmap = 12400;
constexpr uint16_t kControllerWiringBitmap = 10352;

// Main window controls that are no settings.
constexpr uint16_t kTestSequenceButtonId = 8;
constexpr uint16_t kControllerInstructionsId = 54;
constexpr uint16_t kReceiverInstructionsId = 55;
constexpr uint16_t kCh1TextId = 81;
constexpr uint16_t kGetMessagesCheckBoxId = 102;
constexpr uint16_t kWiringGroupId = 254;
constexpr uint16_t kTabControlId = 400;
constexpr uint16_t kStatusLineId = 9101;
constexpr uint16_t kSerialNumberTextId = 9103;
constexpr uint16_t kFirmwareVersionTextId = 9106;
constexpr uint16_t kMessageListId = 9301;
constexpr uint16_t kControllerPictureId = 10352;
constexpr uint16_t kReceiverPictureId = 12400;
constexpr uint16_t kGetSettingsButtonId = 23291;
constexpr uint16_t kSaveSettingsButtonId = 21243;
constexpr uint16_t kUpdateButtonId = 31227;
constexpr uint16_t kDefaultProfileChoiceId = 49184;

// The servo buttons. Each id is a kind-1 code of the servo slot it acts on, so the ids fall among
// the check boxes' codes although the buttons are commands. The main window carries the lock,
// unlock, CH1 position and "Reset to Defaults" buttons; a set page carries all of them.
constexpr uint16_t kPanCh0TestButtonId = 0x4011;
constexpr uint16_t kPanCh2TestButtonId = 0x4811;
constexpr uint16_t kTiltPosition1TestButtonId = 0x4013;  // CH1 position #1 on the main window
constexpr uint16_t kTiltPosition2TestButtonId = 0x4014;  // CH1 position #2 on the main window
constexpr uint16_t kTiltPosition3TestButtonId = 0x4015;
constexpr uint16_t kTiltPosition4TestButtonId = 0x4016;
constexpr uint16_t kTiltPosition5TestButtonId = 0x4017;
constexpr uint16_t kLockTestButtonId = 0x4018;
constexpr uint16_t kHalfPushTestButtonId = 0x4019;
constexpr uint16_t kUnlockTestButtonId = 0x401A;
constexpr uint16_t kResetToDefaultsButtonId = 0x481A;  // "Defaults" on a set page

// Headings and labels the settings rules change.
constexpr uint16_t kCh0ServoGroupId = 6398;  // "CH0 Servo Setup", "CH2: LANC Cmd" for LANC
constexpr uint16_t kCh1SetupGroupId = 10494;
constexpr uint16_t kIntervalometerGroupId = 14590;  // or "S.BUS Channel Settings"
constexpr uint16_t kPanStartHeadingId = 2303;       // "Starting Position" or "Idle Position"
constexpr uint16_t kZoomLabelId = 9;

// The intervalometer's labels and, shown in their place, the S.BUS channels' "CH #1".."CH #6".
constexpr uint16_t kTotalShotsLabelId = 10;
constexpr uint16_t kIntervalLabelId = 11;
constexpr uint16_t kDurationLabelId = 12;
constexpr uint16_t kSbusChannelLabelIds[6] = {48, 2097, 50, 2099, 52, 2101};

// Set-page controls the set-up addresses by their fixed ids.
constexpr uint16_t kLedTextId = 53;
constexpr uint16_t kLedPictureIds[4] = {112, 2160, 4208, 6256};

// Menu 10.
constexpr uint16_t kMenuAboutId = 6;
constexpr uint16_t kMenuOpenId = 16635;
constexpr uint16_t kMenuUpdateFirmwareId = 17147;
constexpr uint16_t kMenuRestartDeviceId = 17403;
constexpr uint16_t kMenuSaveSetId = 18683;
constexpr uint16_t kMenuExitId = 20987;  // also the "Quit" button
// The servo-unit items are kind-1 codes of slot 116, which holds the unit.
constexpr uint16_t kMenuMillisecondsId = 0x6074;
constexpr uint16_t kMenuDegreesId = 0x6174;
constexpr uint16_t kMenuTotalClearId = 25339;
constexpr uint16_t kMenuClearBindingId = 25851;
constexpr uint16_t kMenuRestoreBackupId = 26107;
constexpr uint16_t kMenuChooseBoardId = 26363;

// About box 301.
constexpr uint16_t kAboutOkButtonId = 1;
constexpr uint16_t kAboutTextId = 11;

// Progress dialog 10000.
constexpr uint16_t kProgressTextId = 13;
constexpr uint16_t kProgressBarId = 101;

// The main window: its visible controls, and outside its 415 x 199 client area every control of
// a set page plus the tab strip, the message list and the other unseen controls.
const DialogTemplate& MainWindowTemplate();
// The ids of the set-page controls the main window left out because it already had a control with
// that id (mostly its own visible controls of Set #1), in page order.
const std::vector<uint16_t>& MainWindowDroppedPageIds();
// Appends to `controls` every control of `page` moved by (dx, dy) whose id `controls` does not
// carry yet, and answers the ids of the ones left out, in page order.
std::vector<uint16_t> MergeSetPageControls(std::vector<ControlTemplate>& controls,
                                           const DialogTemplate& page, int dx, int dy);
// A page that holds the controls of one of Sets #2..#7.
const DialogTemplate& SetPageTemplate();
const DialogTemplate& AboutBoxTemplate();
const DialogTemplate& ProgressDialogTemplate();
const MenuTemplate& MainMenuTemplate();

// The main window's Form with menu 10 beside its controls.
Form BuildMainWindowForm();

}  // namespace zelvo
