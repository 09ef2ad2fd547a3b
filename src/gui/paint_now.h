#pragma once

namespace zelvo {

// Lays out and paints now what the shown top-level windows have waiting, rather than at the
// toolkit's next frame or once a modal loop gets to it. On Windows every native control keeps
// its own waiting area, so each is painted, not only the top-level window: a control left to be
// painted under a modal dialog may be drawn as a black block there.
void PaintShownWindowsNow();

}  // namespace zelvo
