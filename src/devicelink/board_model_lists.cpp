/*
 * Builds a quoted list of the capital type letters whose model rows have a binding page, in table
 * order.
 */
#include "devicelink/board_model_lists.h"

#include <cctype>
#include <vector>

#include "devicelink/board_models.h"

namespace zelvo {

std::string BindingBoardLetters(std::string_view lastJoin) {
    std::vector<char> letters;
    for (const BoardModel& model : kBoardModels) {
        if (!model.bindingPage) {
            continue;
        }
        // A uint8_t counter would wrap at a `lastType` of 0xFF and never end the loop.
        for (unsigned type = model.firstType; type <= model.lastType; ++type) {
            if (std::isupper(static_cast<int>(type)) != 0) {
                letters.push_back(static_cast<char>(type));
            }
        }
    }
    std::string text;
    for (size_t i = 0; i < letters.size(); ++i) {
        if (i > 0) {
            // With three letters, i = 1 gets the comma and i = 2 gets `lastJoin`.
            text += i + 1 == letters.size() ? std::string(lastJoin) : std::string(", ");
        }
        text += std::string("'") + letters[i] + "'";
    }
    return text;
}

}  // namespace zelvo
