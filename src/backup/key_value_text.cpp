/*
 * Writes and reads the line format of the small record files; writer and reader share one test for
 * control characters, so what the one replaces the other refuses.
 */
#include "backup/key_value_text.h"

#include <algorithm>

namespace zelvo {
namespace {

// The characters KeyValueLine writes as '?'.
bool IsControl(char c) {
    // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and count as
    // control characters.
    return static_cast<unsigned char>(c) < 0x20;
}

}  // namespace

std::string KeyValueLine(std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=";
    for (const char c : value) {
        line += IsControl(c) ? '?' : c;
    }
    return line + "\n";
}

bool ForEachKeyValue(
    std::string_view text, std::string_view head,
    const std::function<bool(std::string_view key, std::string_view value)>& field) {
    const size_t headEnd = text.find('\n');
    if (headEnd == std::string_view::npos || text.substr(0, headEnd) != head) {
        return false;
    }
    size_t at = headEnd + 1;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            // The last line may lack its newline; `at` then passes the size and ends the loop.
            end = text.size();
        }
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // KeyValueLine never writes one: the text is not one of ours.
        if (std::ranges::any_of(line, IsControl)) {
            return false;
        }
        // The first '=' splits the line: "image=a=b" gives the value "a=b".
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        if (!field(line.substr(0, equals), line.substr(equals + 1))) {
            return false;
        }
    }
    return true;
}

}  // namespace zelvo
