#include "ui/about_box.h"

#include "form/dialog_template.h"
#include "form/templates.h"

namespace zelvo {
namespace {

constexpr const char* kDefaultVersion = "1.0";

}  // namespace

AboutText AboutTextOf(const std::string& caption) {
    AboutText about;
    const size_t open = caption.find('(');
    if (open == std::string::npos) {
        about.name = caption;
        about.version = kDefaultVersion;
    } else {
        // The name stops before the blank in front of the parenthesis; a caption that starts with
        // "(" has no name at all.
        about.name = caption.substr(0, open == 0 ? 0 : open - 1);
        size_t start = caption.find(' ', open);
        if (start == std::string::npos) {
            start = caption.find('.', open);
        }
        start = start == std::string::npos ? open + 1 : start + 1;
        size_t end = caption.find(')');
        if (end == std::string::npos) {
            end = caption.size();
        }
        // A ")" before the start (or a blank only after the parenthesis closed) leaves no version
        // text rather than reading backwards.
        about.version = end > start ? caption.substr(start, end - start) : std::string();
    }
    about.title = "About " + about.name;
    return about;
}

AboutBox::AboutBox(const std::string& mainWindowCaption) : form_(BuildForm(AboutBoxTemplate())) {
    const AboutText about = AboutTextOf(mainWindowCaption);
    form_.SetCaption(about.title);
    form_.SetText(kAboutTextId, about.name + "\n\nVersion " + about.version);
}

bool AboutBox::OnCommand(uint16_t id) {
    if (id != kAboutOkButtonId) {
        return false;
    }
    closed_ = true;
    return true;
}

}  // namespace zelvo
