#pragma once

#include <charconv>
#include <functional>
#include <optional>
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

// A whole decimal or hexadecimal number, nothing before or after it: a value these files hold.
template <typename Number>
std::optional<Number> ReadNumber(std::string_view text, int base = 10) {
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace zelvo
