#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "ui/static_colours.h"

namespace zelvo {

// The colours of a static control by id and by the Form's error flag of that control; nothing
// for controls painted the toolkit's way. The main window's table is the window logic's
// StaticColoursOf.
using StaticColourTable = std::function<std::optional<StaticColours>(uint16_t id, bool error)>;

}  // namespace zelvo
