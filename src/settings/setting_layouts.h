#pragma once

#include "form/form.h"

namespace zelvo {

struct BoardIdentity;

// The S.BUS channel choices or, in their place, the intervalometer choices, with their labels and
// the group's heading.
void ShowSbusLayout(Form& window, bool sbus);

// The receiver board's wiring picture and instructions with "Test on CH0" on the CH0 test
// buttons, or the controller board's with "Test on CH2".
void ShowBoardTypeLayout(Form& window, bool receiver);

// Every board but types R and C..F drives the parachute servo on CH0; no board counts as one.
bool IsReceiverBoard(const BoardIdentity& board);

}  // namespace zelvo
