#include "form/menu_path.h"

#include <vector>

namespace zelvo {

namespace {

// The text as the menu bar shows it: no "&" before an access key ("&&" stands for one "&") and
// no leading backspace, which only places the pop-up.
std::string ShownText(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\b' && i == 0) {
            continue;
        }
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

}  // namespace

std::string MenuPath(const MenuTemplate& menu, uint16_t itemId) {
    // The pop-ups that lead to the current entry, one per depth above it.
    std::vector<std::string> popups;
    for (const MenuEntryTemplate& entry : menu.entries) {
        popups.resize(entry.depth);
        if (entry.popup) {
            popups.push_back(ShownText(entry.text));
            continue;
        }
        if (entry.id != itemId) {
            continue;
        }
        std::string path;
        for (const std::string& popup : popups) {
            path += popup + " > ";
        }
        return path + ShownText(entry.text);
    }
    return "";
}

}  // namespace zelvo
