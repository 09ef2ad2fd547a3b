#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompts.h"

class wxDialog;
class wxWindow;

namespace zelvo {

// Message boxes and file dialogs on the toolkit. Message boxes have no owner and carry exactly
// the caption and buttons asked for, their lines broken to be no wider than `fileOwner` (the
// main window) while it is shown; the file dialogs belong to it.
class WxPrompts : public Prompts {
  public:
    explicit WxPrompts(wxWindow* fileOwner = nullptr) : fileOwner_(fileOwner) {}

    void SetFileOwner(wxWindow* owner) { fileOwner_ = owner; }
    // Called each time a message box or file dialog has closed, before the caller goes on: the
    // window uses it to take the closed box off the screen before the work it answered starts.
    void AfterDialogs(std::function<void()> closed) { afterDialog_ = std::move(closed); }

    Face ShownIn() const override { return Face::Window; }
    bool AskYesNo(const std::string& text, const std::string& caption,
                  QuestionDefault defaultAnswer) override;
    void Notify(const std::string& text, const std::string& caption) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec& spec) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec& spec) override;
    // A single-choice list over the main window, the first item chosen at the start.
    std::optional<size_t> ChooseFromList(const std::string& text, const std::string& caption,
                                         const std::vector<std::string>& items) override;

  private:
    void DialogClosed() const;

    wxWindow* fileOwner_;
    std::function<void()> afterDialog_;
};

// "Profile (*.dat)|*.dat" from the dialog's one filter.
std::string FileDialogWildcard(const FileDialogSpec& spec);

}  // namespace zelvo
