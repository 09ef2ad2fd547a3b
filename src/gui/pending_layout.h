#pragma once

class wxWindow;

namespace zelvo {

// Lays out now what the toolkit would lay out at its next frame. GTK moves a control's parts
// (a progress bar's fill, a label's new size) only then, so a window painted in between shows
// the values of the last frame; painting after this shows the current ones. Other toolkits lay
// out as values change and need nothing here.
void LayOutPending(wxWindow& topLevel);

}  // namespace zelvo
