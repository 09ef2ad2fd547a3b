#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devicelink/board_identity.h"
#include "devicelink/board_listing.h"
#include "platform/prompts.h"

namespace zelvo {

// "Board 'R' RZV000001001A01": the board a question is about, when several boards are attached
// (`listing`); empty when it is the only one, or none.
std::string BoardQuestionLine(const BoardListing& listing, const BoardIdentity& board);

// The window's message boxes: while a command that changes a board names it (NamingBoard), every
// Yes/No question starts with that board's line, so that with several boards attached the user
// knows which one the answer is for. Everything else goes through unchanged.
class BoardNamingPrompts : public Prompts {
  public:
    explicit BoardNamingPrompts(Prompts& inner) : inner_(inner) {}

    // While it lives, the questions name the board of `line` (BoardQuestionLine; empty: none).
    class NamingBoard {
      public:
        NamingBoard(BoardNamingPrompts& prompts, std::string line);
        ~NamingBoard();
        NamingBoard(const NamingBoard&) = delete;
        NamingBoard& operator=(const NamingBoard&) = delete;

      private:
        BoardNamingPrompts& prompts_;
        std::string previous_;
    };

    Face ShownIn() const override { return inner_.ShownIn(); }
    bool AskYesNo(const std::string& text, const std::string& caption,
                  QuestionDefault defaultAnswer) override;
    void Notify(const std::string& text, const std::string& caption) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec& spec) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec& spec) override;
    std::optional<size_t> ChooseFromList(const std::string& text, const std::string& caption,
                                         const std::vector<std::string>& items) override;

  private:
    Prompts& inner_;
    std::string boardLine_;
};

}  // namespace zelvo
