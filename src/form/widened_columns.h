#pragma once

#include <functional>
#include <map>
#include <vector>

namespace zelvo {

// A control's horizontal span in dialog units and the pixels its text needs there.
struct WidthNeed {
    int left = 0;
    int width = 0;
    int pixels = 0;
};

// Where the controls of a dialog-unit layout go across in pixels when some of them need more
// width than their dialog units give (a toolkit may pad its widgets more than the templates allow
// for). The missing pixels are put in at the right edge of each control that needs them: what lies
// to the right moves along and what spans that edge widens with it, so rows, columns and gaps stay
// as laid out and the whole layout grows by the pixels put in.
class WidenedColumns {
  public:
    // `toPixels` turns a horizontal dialog-unit position or length into pixels.
    WidenedColumns(std::function<int(int)> toPixels, std::vector<WidthNeed> needs);

    // The pixel position of the left edge at dialog unit `left`.
    int Left(int left) const;
    // The pixel width of a control at `left`, `width` dialog units wide.
    int Width(int left, int width) const;
    // Pixels put in at or before dialog unit `x`.
    int ExtraUpTo(int x) const;

  private:
    int ExtraBetween(int after, int upTo) const;

    std::function<int(int)> toPixels_;
    std::map<int, int> extra_;  // dialog-unit position of a right edge -> pixels put in there
};

}  // namespace zelvo
