/*
 * Converts text between the program's byte strings and the toolkit's strings, with UTF-8 on the
 * byte side.
 */
#include "gui/wx_text.h"

namespace zelvo {

wxString ToWx(const std::string& text) {
    wxString converted = wxString::FromUTF8(text.data(), text.size());
    // FromUTF8 answers an empty string for invalid input, so empty from non-empty text means the
    // bytes were not UTF-8.
    if (converted.empty() && !text.empty()) {
        converted = wxString(text.data(), wxConvISO8859_1, text.size());
    }
    return converted;
}

std::string FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

wxString ToWxLines(const std::string& text) {
    wxString converted = ToWx(text);
    converted.Replace("\r\n", "\n");
    return converted;
}

}  // namespace zelvo
