#include "shell/cli/cli_prompts.h"

#include <cctype>

namespace zelvo::cli {

bool CliPrompts::AskYesNo(const std::string& text, const std::string& caption,
                          QuestionDefault defaultAnswer) {
    // The record keeps the question; its answer is ours.
    record_.AskYesNo(text, caption, defaultAnswer);
    bool yes = assumeYes_;
    if (!assumeYes_) {
        std::fprintf(out_, "%s: %s [y/N] ", caption.c_str(), text.c_str());
        std::fflush(out_);
        char line[64] = {};
        yes = std::fgets(line, sizeof line, in_) != nullptr &&
              std::tolower(static_cast<unsigned char>(line[0])) == 'y';
    }
    if (!yes) {
        declined_ = true;
    }
    return yes;
}

void CliPrompts::Notify(const std::string& text, const std::string& caption) {
    record_.Notify(text, caption);
    std::fprintf(out_, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace zelvo::cli
