#pragma once

#include <cstdint>

#include "form/form.h"
#include "platform/status_code.h"

namespace zelvo {

constexpr uint8_t kStatusTextCount = 11;

// What the status line shows besides a status code's text, for every window and command.
inline constexpr const char* kReadingProfilesText = "Reading profiles...";
inline constexpr const char* kWritingProfilesText = "Writing profiles...";
// A read that found no profiles on the board.
inline constexpr const char* kNoDataText = "No data";
// While the board restarts.
inline constexpr const char* kRestartingText = "Restarting...";
// While "Clear Binding" erases the board's binding page.
inline constexpr const char* kClearingBindingText = "Clearing binding...";
// While an update erases the board's info block, and in the progress window while a family U
// board is readied and erased for its application.
inline constexpr const char* kErasingText = "Erasing...";
// A board whose last firmware update did not finish, or whose loader waits for an application:
// whatever it answers, it is not "OK".
inline constexpr const char* kUpdateUnfinishedText = "Firmware update not finished";
// The diagnostics switched on from the keyboard, and the MULTI-AV variant of them.
inline constexpr const char* kDebugOnText = "Debug On";
inline constexpr const char* kDebugMultiAvText = "Debug MULTI-AV";

// The text of bits 0-6 of the code. Indices without a text of their own read "Undefined".
const char* StatusText(StatusCode code);

// Sets the control's error flag (the status line's colour) to bit 7 of the code and writes the
// text of the code into it; answers that flag, also when the form lacks the control.
bool ShowStatus(Form& window, uint16_t controlId, StatusCode code);
// kUpdateUnfinishedText in the error colour.
void ShowUpdateUnfinished(Form& window, uint16_t controlId);

}  // namespace zelvo
