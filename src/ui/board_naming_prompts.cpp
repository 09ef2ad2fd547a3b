/*
 * Puts the name of the affected board in front of Yes/No questions and passes other prompts
 * straight on. NamingBoard sets the line for its own lifetime, and AskYesNo reads it at the moment
 * of asking.
 */
#include "ui/board_naming_prompts.h"

#include <utility>

#include "transfer/settings_area.h"

namespace zelvo {

std::string BoardQuestionLine(const BoardListing& listing, const BoardIdentity& board) {
    // A board type of 0 gives no line either, as there is no letter to show.
    if (listing.boards.size() < 2 || board.BoardType() == 0) {
        return "";
    }
    return std::string("Board '") + static_cast<char>(board.BoardType()) + "' " +
           IdentityText(board);
}

// Keeps the line it replaces, so scopes can nest: with A set, an inner scope shows B and its end
// brings A back. Scopes must therefore end in reverse order of their creation.
BoardNamingPrompts::NamingBoard::NamingBoard(BoardNamingPrompts& prompts, std::string line)
    : prompts_(prompts), previous_(std::exchange(prompts.boardLine_, std::move(line))) {}

BoardNamingPrompts::NamingBoard::~NamingBoard() {
    prompts_.boardLine_ = std::move(previous_);
}

bool BoardNamingPrompts::AskYesNo(const std::string& text, const std::string& caption,
                                  QuestionDefault defaultAnswer) {
    if (boardLine_.empty()) {
        return inner_.AskYesNo(text, caption, defaultAnswer);
    }
    return inner_.AskYesNo(boardLine_ + "\n\n" + text, caption, defaultAnswer);
}

void BoardNamingPrompts::Notify(const std::string& text, const std::string& caption) {
    inner_.Notify(text, caption);
}

std::optional<std::string> BoardNamingPrompts::ChooseOpenFile(const FileDialogSpec& spec) {
    return inner_.ChooseOpenFile(spec);
}

std::optional<std::string> BoardNamingPrompts::ChooseSaveFile(const FileDialogSpec& spec) {
    return inner_.ChooseSaveFile(spec);
}

std::optional<size_t> BoardNamingPrompts::ChooseFromList(const std::string& text,
                                                         const std::string& caption,
                                                         const std::vector<std::string>& items) {
    return inner_.ChooseFromList(text, caption, items);
}

}  // namespace zelvo
