#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace zelvo {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// How a static control is painted; an empty colour keeps the toolkit's own.
struct StaticColours {
    std::optional<Rgb> text;
    std::optional<Rgb> background;
    bool operator==(const StaticColours&) const = default;
};

// The colours of a static control by id and by the Form's error flag of that control; nothing
// for controls painted the toolkit's way.
using StaticColourTable = std::function<std::optional<StaticColours>(uint16_t id, bool error)>;

// The main window's colours: the status line green or red, the status texts and frame headings.
std::optional<StaticColours> MainWindowColours(uint16_t id, bool error);

}  // namespace zelvo
