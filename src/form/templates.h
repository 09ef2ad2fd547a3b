#pragma once

#include <cstdint>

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
constexpr uint16_t kMenuMillisecondsId = 24692;
constexpr uint16_t kMenuDegreesId = 24948;
constexpr uint16_t kMenuTotalClearId = 25339;
constexpr uint16_t kMenuClearBindingId = 25851;

// About box 301.
constexpr uint16_t kAboutOkButtonId = 1;
constexpr uint16_t kAboutTextId = 11;

// Progress dialog 10000.
constexpr uint16_t kProgressTextId = 13;
constexpr uint16_t kProgressBarId = 101;

// The main window: its visible controls, and outside its 415 x 199 client area every control of
// a set page plus the tab strip, the message list and the other unseen controls.
const DialogTemplate& MainWindowTemplate();
// A page that holds the controls of one of Sets #2..#7.
const DialogTemplate& SetPageTemplate();
const DialogTemplate& AboutBoxTemplate();
const DialogTemplate& ProgressDialogTemplate();
const MenuTemplate& MainMenuTemplate();

// The main window's Form with menu 10 beside its controls.
Form BuildMainWindowForm();

}  // namespace zelvo
