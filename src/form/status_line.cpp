#include "form/status_line.h"

namespace zelvo {

namespace {

constexpr const char* kStatusTexts[kStatusTextCount] = {
    "OK",      "OK",      "Undefined", "No RX",  "USB I/O Error", "No ACK0",
    "No ACK1", "No ACK2", "No ACK",    "Burned", "Failed",
};

// Shown for the indices above the table; no caller produces them, but a code from outside must
// not read past the texts.
constexpr const char* kUndefinedText = "Undefined";

}  // namespace

const char* StatusText(StatusCode code) {
    uint8_t index = static_cast<uint8_t>(code) & static_cast<uint8_t>(~kStatusErrorBit);
    return index < kStatusTextCount ? kStatusTexts[index] : kUndefinedText;
}

bool ShowStatus(Form& window, uint16_t controlId, StatusCode code) {
    bool error = IsError(code);
    window.SetError(controlId, error);
    window.SetText(controlId, StatusText(code));
    return error;
}

void ShowUpdateUnfinished(Form& window, uint16_t controlId) {
    window.SetError(controlId, true);
    window.SetText(controlId, kUpdateUnfinishedText);
}

}  // namespace zelvo
