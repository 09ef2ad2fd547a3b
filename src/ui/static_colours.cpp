/*
 * Maps a control id to the colours it is painted with, from fixed tables of ids. Only the status
 * line also depends on a flag; the tests run in order and the first match decides, so an id
 * belongs in one group only.
 */
#include "ui/static_colours.h"

#include <algorithm>
#include <iterator>

#include "form/templates.h"

namespace zelvo {
namespace {

constexpr Rgb kStatusErrorColour{255, 210, 210};
constexpr Rgb kStatusOkColour{195, 255, 190};
constexpr Rgb kLabelColour{217, 235, 219};
constexpr Rgb kChannelColour{217, 230, 235};
constexpr Rgb kLedTextColour{150, 195, 155};
constexpr Rgb kHeadingTextColour{10, 0, 200};

constexpr uint16_t kLabelIds[] = {80, 81, 82, 83, 1811, 1812, 1813, 1814, 1815, 1829, 2128};
constexpr uint16_t kChannelIds[] = {48, 50, 52, 54, 56, 58, 60, 62, 1809, 1810, 1825, 1826};
// Only the odd ids between these two, both included, are channel controls: 2097, 2099 and so on to
// 2111, eight in all. 2098 gets no colour from this range.
constexpr uint16_t kFirstOddChannelId = 2097;
constexpr uint16_t kLastOddChannelId = 2111;
// Group frames and headings.
constexpr uint16_t kHeadingIds[] = {101, 254, 255, 2302, 6398, 8446, 10494, 12542, 14590};

// Taking the array by reference lets the compiler supply its length, so ids can be added to a
// table without a count to update.
template <size_t N>
bool Contains(const uint16_t (&ids)[N], uint16_t id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}  // namespace

std::optional<StaticColours> StaticColoursOf(uint16_t controlId, bool statusError) {
    if (controlId == kStatusLineId) {
        return StaticColours{std::nullopt, statusError ? kStatusErrorColour : kStatusOkColour};
    }
    if (Contains(kLabelIds, controlId)) {
        return StaticColours{std::nullopt, kLabelColour};
    }
    if (Contains(kChannelIds, controlId) ||
        (controlId >= kFirstOddChannelId && controlId <= kLastOddChannelId &&
         (controlId & 1) != 0)) {
        return StaticColours{std::nullopt, kChannelColour};
    }
    if (controlId == kLedTextId) {
        return StaticColours{std::nullopt, kLedTextColour};
    }
    if (Contains(kHeadingIds, controlId)) {
        // Headings are the one group that sets the text colour and leaves the background to the
        // system.
        return StaticColours{kHeadingTextColour, std::nullopt};
    }
    return std::nullopt;
}

}  // namespace zelvo
