#include "form/widened_columns.h"

#include <algorithm>

namespace zelvo {

WidenedColumns::WidenedColumns(std::function<int(int)> toPixels, std::vector<WidthNeed> needs)
    : toPixels_(std::move(toPixels)) {
    // Narrow spans first: a span's own right edge is the last place that can widen it, and every
    // pixel put in at an edge left of it already counts for it.
    std::stable_sort(needs.begin(), needs.end(), [](const WidthNeed& a, const WidthNeed& b) {
        return a.left + a.width < b.left + b.width;
    });
    for (const WidthNeed& need : needs) {
        const int shown = Width(need.left, need.width);
        if (need.pixels > shown) {
            extra_[need.left + need.width] += need.pixels - shown;
        }
    }
}

int WidenedColumns::Left(int left) const {
    return toPixels_(left) + ExtraUpTo(left);
}

int WidenedColumns::Width(int left, int width) const {
    return toPixels_(width) + ExtraBetween(left, left + width);
}

int WidenedColumns::ExtraUpTo(int x) const {
    int pixels = 0;
    for (auto it = extra_.begin(); it != extra_.end() && it->first <= x; ++it) {
        pixels += it->second;
    }
    return pixels;
}

int WidenedColumns::ExtraBetween(int after, int upTo) const {
    return ExtraUpTo(upTo) - ExtraUpTo(after);
}

}  // namespace zelvo
