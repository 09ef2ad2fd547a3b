#pragma once

#include <cstdint>
#include <optional>

namespace zelvo {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// How a static text (or a read-only edit, which asks for static colours) is painted: always with
// a transparent text background over the given colour.
struct StaticColours {
    // Nothing: the control keeps its own text colour.
    std::optional<Rgb> text;
    // Nothing: the system's button-face colour.
    std::optional<Rgb> background;
    bool operator==(const StaticColours&) const = default;
};

// The colours of a control of the main window or a set page; `statusError` is the error flag of
// the status line (the last status shown was an error). Nothing for the controls the toolkit
// paints as usual.
std::optional<StaticColours> StaticColoursOf(uint16_t controlId, bool statusError);

}  // namespace zelvo
