#pragma once

#include <string>

#include <wx/string.h>

namespace zelvo {

// The program's texts are UTF-8; a text that is not (bytes from a board or a file) is shown as
// Latin-1 rather than as nothing.
wxString ToWx(const std::string& text);
std::string FromWx(const wxString& text);

// Windows line ends as the toolkit's text controls want them.
wxString ToWxLines(const std::string& text);

}  // namespace zelvo
