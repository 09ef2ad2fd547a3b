#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/prompts.h"

class wxDialog;
class wxWindow;

namespace zelvo {

// Message boxes and file dialogs on the toolkit. Message boxes have no owner and carry exactly
// the caption and buttons asked for; the file dialogs belong to `fileOwner` (the main window).
class WxPrompts : public Prompts {
  public:
    explicit WxPrompts(wxWindow* fileOwner = nullptr) : fileOwner_(fileOwner) {}

    void SetFileOwner(wxWindow* owner) { fileOwner_ = owner; }

    bool AskYesNo(const std::string& text, const std::string& caption,
                  QuestionDefault defaultAnswer) override;
    void Notify(const std::string& text, const std::string& caption) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec& spec) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec& spec) override;

  private:
    wxWindow* fileOwner_;
};

// "Profile (*.dat)|*.dat" from the dialog's one filter.
std::string FileDialogWildcard(const FileDialogSpec& spec);

}  // namespace zelvo
