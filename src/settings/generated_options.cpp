/*
 * Builds the cut-off voltage, default profile and LANC command lists at compile time. Each list
 * goes through the same stages: values or a numbering rule, then an array of character texts, then
 * rows whose string views point into that array. The texts are therefore named constants of their
 * own, which must outlive the rows.
 */
#include <array>

#include "settings/option_tables.h"

// Lists that follow a rule; they are built at compile time so that every list is a constant
// before the program runs.

namespace zelvo {
namespace {

// printf's "%02X" for a 16-bit value, into storage of 7 characters ("0x" and up to 4 digits).
constexpr std::array<char, 7> HexText(uint16_t value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 7> text{'0', 'x'};
    // At least two digits are written, as "%02X" does. For 0x1800 the count is 4 and the shifts
    // run 12, 8, 4, 0, giving "0x1800"; the untouched last element stays 0 and ends the text.
    int digits = value > 0xFFF ? 4 : value > 0xFF ? 3 : 2;
    for (int i = 0; i < digits; ++i) {
        text[2 + i] = kDigits[(value >> (4 * (digits - 1 - i))) & 0xF];
    }
    return text;
}

constexpr size_t TextLength(const std::array<char, 7>& text) {
    size_t length = 0;
    while (length < text.size() && text[length] != 0) {
        ++length;
    }
    return length;
}

// Battery cut-off voltages in tenths of a volt, shown as "4.5 V".
constexpr auto kCutoffValues = [] {
    // The size must match the rule: 30 to 72 gives 43 values and the four extra ones make 47. One
    // value too many fails to compile, while one too few would leave a zero row at the end.
    std::array<uint16_t, 47> values{};
    size_t i = 0;
    for (uint16_t v = 30; v <= 72; ++v) {
        values[i++] = v;
    }
    for (uint16_t v : {80, 81, 82, 90}) {
        values[i++] = v;
    }
    return values;
}();

constexpr auto kCutoffTexts = [] {
    std::array<std::array<char, 6>, kCutoffValues.size()> texts{};
    for (size_t i = 0; i < kCutoffValues.size(); ++i) {
        const uint16_t v = kCutoffValues[i];
        // Works for values below 100, which have a single digit before the point: 45 becomes "4.5
        // V".
        texts[i] = {
            static_cast<char>('0' + v / 10), '.', static_cast<char>('0' + v % 10), ' ', 'V', 0};
    }
    return texts;
}();

constexpr auto kCutoffRows = [] {
    std::array<OptionEntry, kCutoffValues.size() + 1> rows{};
    rows[0] = {0, "None"};
    for (size_t i = 0; i < kCutoffValues.size(); ++i) {
        // The length 5 leaves out the closing 0. Rows are shifted by one because row 0 is "None".
        rows[i + 1] = {kCutoffValues[i], std::string_view(kCutoffTexts[i].data(), 5)};
    }
    return rows;
}();

constexpr auto kDefaultProfileTexts = [] {
    std::array<std::array<char, 3>, 7> texts{};
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i] = {'#', static_cast<char>('1' + i), 0};
    }
    return texts;
}();

constexpr auto kDefaultProfileRows = [] {
    std::array<OptionEntry, 7> rows{};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i] = {static_cast<uint16_t>(i), std::string_view(kDefaultProfileTexts[i].data(), 2)};
    }
    return rows;
}();

// The three LANC command pages, 256 commands each.
constexpr uint16_t kLancPages[] = {0x1800, 0x2800, 0x1E00};

constexpr auto kLancTexts = [] {
    std::array<std::array<char, 7>, 3 * 256> texts{};
    for (size_t page = 0; page < 3; ++page) {
        for (size_t low = 0; low < 256; ++low) {
            texts[page * 256 + low] = HexText(static_cast<uint16_t>(kLancPages[page] + low));
        }
    }
    return texts;
}();

constexpr auto kLancRows = [] {
    std::array<OptionEntry, kLancTexts.size() + 1> rows{};
    rows[0] = {0xFFFF, "None"};
    for (size_t i = 0; i < kLancTexts.size(); ++i) {
        // Must use the same page and offset split as kLancTexts, or values and texts would drift
        // apart. Index 300 is page 1, offset 44, so row 301 holds 0x282C.
        const auto value = static_cast<uint16_t>(kLancPages[i / 256] + i % 256);
        rows[i + 1] = {value, std::string_view(kLancTexts[i].data(), TextLength(kLancTexts[i]))};
    }
    return rows;
}();

}  // namespace

// The extern declarations in the header give these const objects external linkage; without them
// they would be local to this file.
constinit const OptionList CutoffVoltageOptions{"CutoffVoltageOptions", 0, kCutoffRows};
constinit const OptionList DefaultProfileOptions{"DefaultProfileOptions", 0, kDefaultProfileRows};
constinit const OptionList LancCommandOptions{"LancCommandOptions", 0, kLancRows};

}  // namespace zelvo
