#pragma once

#include <cstdint>

#include "form/form.h"
#include "platform/status_code.h"

namespace zelvo {

constexpr uint8_t kStatusTextCount = 11;

// The text of bits 0-6 of the code. Indices without a text of their own read "Undefined".
const char* StatusText(StatusCode code);

// Sets the control's error flag (the status line's colour) to bit 7 of the code and writes the
// text of the code into it; answers that flag, also when the form lacks the control.
bool ShowStatus(Form& window, uint16_t controlId, StatusCode code);

}  // namespace zelvo
