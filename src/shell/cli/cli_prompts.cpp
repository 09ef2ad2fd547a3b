/*
 * Asks a command's questions on one text stream and reads the answers from another, a line at a
 * time. Each call goes to the record first, so the history also holds questions that --yes answers
 * or that get no input.
 */
#include "shell/cli/cli_prompts.h"

#include <cctype>
#include <cstdlib>

namespace zelvo::cli {

bool CliPrompts::AskYesNo(const std::string& text, const std::string& caption,
                          QuestionDefault defaultAnswer) {
    // The record keeps the question; its answer is ours.
    record_.AskYesNo(text, caption, defaultAnswer);
    bool yes = assumeYes_;
    if (!assumeYes_) {
        std::fprintf(out_, "%s: %s [y/N] ", caption.c_str(), text.c_str());
        std::fflush(out_);
        // End of input leaves the answer at No. Only the first character counts: "Yes" passes, "
        // y" does not.
        char line[64] = {};
        yes = std::fgets(line, sizeof line, in_) != nullptr &&
              std::tolower(static_cast<unsigned char>(line[0])) == 'y';
    }
    if (!yes) {
        // Stays set: a later Yes does not clear an earlier No.
        declined_ = true;
    }
    return yes;
}

std::optional<size_t> CliPrompts::ChooseFromList(const std::string& text,
                                                 const std::string& caption,
                                                 const std::vector<std::string>& items) {
    record_.ChooseFromList(text, caption, items);
    std::fprintf(out_, "%s: %s\n", caption.c_str(), text.c_str());
    for (size_t i = 0; i < items.size(); ++i) {
        std::fprintf(out_, "  %zu. %s\n", i + 1, items[i].c_str());
    }
    if (assumeYes_ || items.empty()) {
        return std::nullopt;
    }
    std::fprintf(out_, "Number (empty cancels): ");
    std::fflush(out_);
    char line[64] = {};
    if (std::fgets(line, sizeof line, in_) == nullptr) {
        return std::nullopt;
    }
    char* end = nullptr;
    const unsigned long number = std::strtoul(line, &end, 10);
    // With three items, "2" gives index 1. "abc" converts nothing, and "-1" wraps to a huge value
    // that the upper bound refuses.
    if (end == line || number == 0 || number > items.size()) {
        return std::nullopt;
    }
    return static_cast<size_t>(number - 1);
}

void CliPrompts::Notify(const std::string& text, const std::string& caption) {
    record_.Notify(text, caption);
    std::fprintf(out_, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace zelvo::cli
