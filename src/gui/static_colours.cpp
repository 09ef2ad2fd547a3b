/*
 * Chooses a static control's colours from fixed id lists and keeps no state. The lists and ranges
 * share no id, so the order of the tests does not matter now; an id entered twice would get the
 * colours of the earlier test.
 */
#include "gui/static_colours.h"

#include <algorithm>
#include <array>

namespace zelvo {

namespace {

constexpr uint16_t kStatusLine = 9101;
constexpr Rgb kStatusOk{195, 255, 190};
constexpr Rgb kStatusError{255, 210, 210};

constexpr std::array<uint16_t, 10> kGreenTexts = {80,   81,   82,   83,   1811,
                                                  1812, 1813, 1814, 1815, 1829};
constexpr Rgb kGreen{217, 235, 219};

constexpr std::array<uint16_t, 12> kBlueTexts = {48, 50, 52,   54,   56,   58,
                                                 60, 62, 1809, 1810, 1825, 1826};
constexpr Rgb kBlue{217, 230, 235};

constexpr uint16_t kLedText = 53;
constexpr Rgb kLedGreen{150, 195, 155};

constexpr std::array<uint16_t, 9> kHeadings = {101,  254,   255,   2302, 6398,
                                               8446, 10494, 12542, 14590};
constexpr Rgb kHeadingText{10, 0, 200};

// A linear search, so the lists need not be sorted.
template <size_t N>
bool Among(const std::array<uint16_t, N>& ids, uint16_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::optional<StaticColours> MainWindowColours(uint16_t id, bool error) {
    // The error flag counts for this id alone. In each pair the text colour comes first and the
    // background second; nullopt leaves that part at its default.
    if (id == kStatusLine) {
        return StaticColours{std::nullopt, error ? kStatusError : kStatusOk};
    }
    if (Among(kGreenTexts, id) || id == 2128) {
        return StaticColours{std::nullopt, kGreen};
    }
    // The range takes odd ids only: 2099 is blue, while 2100 falls through to the tests below.
    if (Among(kBlueTexts, id) || (id >= 2097 && id <= 2111 && id % 2 == 1)) {
        return StaticColours{std::nullopt, kBlue};
    }
    if (id == kLedText) {
        return StaticColours{std::nullopt, kLedGreen};
    }
    if (Among(kHeadings, id)) {
        // Headings keep the dialog's own face colour behind them.
        return StaticColours{kHeadingText, std::nullopt};
    }
    return std::nullopt;
}

}  // namespace zelvo
