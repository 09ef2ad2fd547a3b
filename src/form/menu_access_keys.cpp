/*
 * Copies the texts of a flat, depth-marked item list and puts an "&" into those that lack one. The
 * first pass files each item's index under the pop-up that holds it; the second takes one menu at
 * a time, so the same key may serve in two menus. Both address the copies by item index, so the
 * result keeps the input's order and length.
 */
#include "form/menu_access_keys.h"

#include <cctype>
#include <limits>
#include <map>
#include <set>

namespace zelvo {

namespace {

constexpr size_t kMenuBar = std::numeric_limits<size_t>::max();

char KeyOf(char c) {
    // The inner cast keeps a negative char away from tolower, which is undefined for it.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool CanBeKey(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The character after a single "&", or 0 ("&&" is a plain ampersand).
char AccessKeyOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') {
            continue;
        }
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return KeyOf(text[i + 1]);
    }
    return 0;
}

}  // namespace

std::vector<std::string> MenuTextsWithAccessKeys(const std::vector<MenuItem>& items) {
    std::vector<std::string> texts;
    // The items of each menu, by the index of the pop-up that holds them, in their order.
    std::map<size_t, std::vector<size_t>> menus;
    // Item indices of the pop-ups open above the current item: one at depth 2 belongs to
    // openPopups[1].
    std::vector<size_t> openPopups;
    for (size_t i = 0; i < items.size(); ++i) {
        texts.push_back(items[i].text);
        const size_t depth = items[i].depth;
        const size_t parent =
            depth == 0 ? kMenuBar : (depth <= openPopups.size() ? openPopups[depth - 1] : kMenuBar);
        menus[parent].push_back(i);
        if (items[i].popup) {
            openPopups.resize(depth);
            openPopups.push_back(i);
        }
    }
    for (const auto& [parent, members] : menus) {
        std::set<char> used;
        // The keys already named are gathered first, or an earlier item could take a later one's
        // key.
        for (const size_t i : members) {
            if (const char key = AccessKeyOf(texts[i]); key != 0) {
                used.insert(key);
            }
        }
        for (const size_t i : members) {
            std::string& text = texts[i];
            if (AccessKeyOf(text) != 0) {
                continue;
            }
            for (size_t at = 0; at < text.size(); ++at) {
                // insert fails for a used key: beside "&Send", "Save" becomes "S&ave".
                if (CanBeKey(text[at]) && used.insert(KeyOf(text[at])).second) {
                    text.insert(at, 1, '&');
                    break;
                }
            }
        }
    }
    return texts;
}

}  // namespace zelvo
