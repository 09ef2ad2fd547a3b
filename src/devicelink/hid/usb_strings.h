#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zelvo {

// The USB language id the HID services ask for unless the device offers only others.
constexpr uint16_t kUsEnglishLanguageId = 0x0409;

// The kernel prints USB strings as UTF-8; the HID services hand them out as UTF-16LE. Malformed
// UTF-8 becomes U+FFFD, one per offending byte.
std::vector<uint8_t> Utf8ToUtf16Le(std::string_view utf8);

// Copies a UTF-16LE string into `buffer`, cut at the buffer's end, and adds the 16-bit zero
// terminator when it fits.
void CopyUtf16String(std::span<const uint8_t> utf16le, std::span<uint8_t> buffer);

// The body of a string descriptor as received (bLength, bDescriptorType, body): the body bytes
// that both bLength and the received length cover; nullopt when the head is missing or is not
// that of a string descriptor.
std::optional<std::span<const uint8_t>> StringDescriptorBody(std::span<const uint8_t> received);

// The language to ask for, given the body of string descriptor 0 (the device's language ids):
// US English when offered or when the device lists none, otherwise the first one offered.
uint16_t ChooseLanguageId(std::optional<std::span<const uint8_t>> languageIds);

}  // namespace zelvo
