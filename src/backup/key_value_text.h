#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zelvo {

// The small text files the backups folder keeps (a backup's info, a board's operation record): a
// head line that names the kind and its format, then one "key=value" line a field.

// "key=value\n"; a character below 0x20 in the value becomes '?', so the value stays on its line.
std::string KeyValueLine(std::string_view key, std::string_view value);

// Hands `field` each "key=value" line behind the head line, in order; lines without '=' are
// passed over. False when the text does not start with the line `head`, a line holds a character
// KeyValueLine never writes (below 0x20), or `field` answered false (a value it cannot take).
bool ForEachKeyValue(
    std::string_view text, std::string_view head,
    const std::function<bool(std::string_view key, std::string_view value)>& field);

}  // namespace zelvo
