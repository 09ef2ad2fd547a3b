/*
 * Tests the helpers that handle USB string data as bytes: converting UTF-8 to little-endian
 * UTF-16, copying such a string into a caller's buffer, cutting the body out of a raw string
 * descriptor, and choosing a language id. The functions are independent of one another and hold no
 * state. The cases concentrate on malformed text, tight buffers and lengths that disagree.
 */
#include "devicelink/hid/usb_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvo {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(UsbStrings, Utf8BecomesUtf16LittleEndian) {
    // A code point above U+FFFF becomes two units: 0x1F600 minus 0x10000 is 0xF600, which splits
    // into 0xD83D and 0xDE00. In the malformed samples each offending byte becomes its own U+FFFD
    // (bytes FD FF), so the three bytes of an encoded surrogate give three replacements.
    const std::pair<std::string, Bytes> cases[] = {
        {"", {}},
        {"W1\x7f", {'W', 0, '1', 0, 0x7F, 0}},
        {"\xC2\xB5", {0xB5, 0x00}},                      // U+00B5, two bytes
        {"\xE2\x82\xAC", {0xAC, 0x20}},                  // U+20AC, three bytes
        {"\xF0\x9F\x98\x80", {0x3D, 0xD8, 0x00, 0xDE}},  // U+1F600, surrogate pair
        // Malformed: stray continuation, truncated sequence, overlong form, encoded surrogate.
        {"\x80"
         "A",
         {0xFD, 0xFF, 'A', 0}},
        {"A\xE2\x82", {'A', 0, 0xFD, 0xFF, 0xFD, 0xFF}},
        {"\xC0\xAF", {0xFD, 0xFF, 0xFD, 0xFF}},
        {"\xED\xA0\x80", {0xFD, 0xFF, 0xFD, 0xFF, 0xFD, 0xFF}},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(Utf8ToUtf16Le(utf8), utf16) << utf8;
    }
}

TEST(UsbStrings, CopyAddsTheTerminatorOnlyWhenItFits) {
    const Bytes serial = {'U', 0, '4', 0};
    Bytes roomy(7, 0xEE);
    CopyUtf16String(serial, roomy);
    EXPECT_EQ(roomy, (Bytes{'U', 0, '4', 0, 0, 0, 0xEE}));

    Bytes exact(4, 0xEE);
    CopyUtf16String(serial, exact);
    EXPECT_EQ(exact, serial);

    // One spare byte is not enough for the two-byte terminator, so none is written, not even half
    // of it.
    Bytes oneShort(5, 0xEE);
    CopyUtf16String(serial, oneShort);
    EXPECT_EQ(oneShort, (Bytes{'U', 0, '4', 0, 0xEE}));

    // Text that does not fit is cut at the byte limit, even in the middle of a character. Callers
    // cannot count on a terminator or on whole characters in a short buffer.
    Bytes small(3, 0xEE);
    CopyUtf16String(serial, small);
    EXPECT_EQ(small, (Bytes{'U', 0, '4'}));

    // The longest USB string (126 characters) fits a 255-byte buffer with its terminator.
    const Bytes longest(252, 'x');
    // 126 characters take 252 bytes, so the terminator lands on bytes 252 and 253 and byte 254
    // keeps its filler.
    Bytes buffer(255, 0xEE);
    CopyUtf16String(longest, buffer);
    EXPECT_EQ(buffer[251], 'x');
    EXPECT_EQ(buffer[252], 0);
    EXPECT_EQ(buffer[253], 0);
    EXPECT_EQ(buffer[254], 0xEE);
}

TEST(UsbStrings, DescriptorBodyDropsTheHeadAndKeepsBinaryBytes) {
    struct Case {
        std::string name;
        Bytes received;
        std::optional<Bytes> body;
    };
    // The body ends at the smaller of bLength and the received count, less the two head bytes:
    // bLength 4 with six bytes received leaves 2, and bLength 8 with four received also leaves 2.
    // An empty string is a valid empty body, which differs from no body at all.
    const Case cases[] = {
        {"binary body",
         {10, 3, 0x00, 0xFF, 0x0D, 0x0A, 0x00, 0xD8, 0x80, 0x7F},
         Bytes{0x00, 0xFF, 0x0D, 0x0A, 0x00, 0xD8, 0x80, 0x7F}},
        {"empty string", {2, 3}, Bytes{}},
        {"bLength shorter than received", {4, 3, 'A', 0, 'B', 0}, Bytes{'A', 0}},
        {"received shorter than bLength", {8, 3, 'A', 0}, Bytes{'A', 0}},
        {"nothing received", {}, std::nullopt},
        {"head only partly received", {4}, std::nullopt},
        {"not a string descriptor", {4, 1, 'A', 0}, std::nullopt},
        {"bLength below the head", {1, 3, 'A', 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto body = StringDescriptorBody(c.received);
        // Must be an ASSERT: it guarantees that the expected body exists before it is dereferenced
        // below.
        ASSERT_EQ(body.has_value(), c.body.has_value()) << c.name;
        if (body) {
            EXPECT_EQ(Bytes(body->begin(), body->end()), *c.body) << c.name;
        }
    }
}

TEST(UsbStrings, LanguageIsUsEnglishUnlessTheDeviceOffersOnlyOthers) {
    // The language list holds little-endian pairs, so 07 04 is 0x0407. US English wins even when
    // it is listed second; a list without one complete entry, or no list, falls back to 0x0409.
    const Bytes germanAndEnglish = {0x07, 0x04, 0x09, 0x04};
    const Bytes germanOnly = {0x07, 0x04};
    const Bytes oddByte = {0x07};
    EXPECT_EQ(ChooseLanguageId(std::span<const uint8_t>(germanAndEnglish)), 0x0409);
    EXPECT_EQ(ChooseLanguageId(std::span<const uint8_t>(germanOnly)), 0x0407);
    EXPECT_EQ(ChooseLanguageId(std::span<const uint8_t>(oddByte)), 0x0409);
    EXPECT_EQ(ChooseLanguageId(std::nullopt), 0x0409);
}

}  // namespace
}  // namespace zelvo
