#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace zelvo {

// What a file dialog shows: its title and one filter ("Profile", "*.dat"). A dialog answers the
// name as the user gave it; the caller decides what a name without an extension stands for.
struct FileDialogSpec {
    std::string title;
    std::string filterName;
    std::string filterPattern;
    std::string initialName;
};

// The answer a question's default button gives, the one Enter presses. The questions before work
// that erases or rewrites a board's memory default to No, so that one stray Enter never starts it.
enum class QuestionDefault { Yes, No };

// Who reads the messages: the window's boxes send the user to its menu items, the command line's
// messages to its commands.
enum class Face { Window, CommandLine };

// Message boxes and file dialogs. Message boxes have no owner window.
class Prompts {
  public:
    virtual ~Prompts() = default;
    // Where these prompts show; a message that names what to do next is worded for it.
    virtual Face ShownIn() const = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption,
                          QuestionDefault defaultAnswer) = 0;
    // A notice with one OK button.
    virtual void Notify(const std::string& text, const std::string& caption) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> ChooseOpenFile(const FileDialogSpec& spec) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const FileDialogSpec& spec) = 0;
    // A list to pick one entry of, with OK and Cancel: the index of the chosen item, or nothing
    // when the user cancelled. Prompts that show no lists choose nothing.
    virtual std::optional<size_t> ChooseFromList(const std::string& text,
                                                 const std::string& caption,
                                                 const std::vector<std::string>& items);
};

// Answers from a script and a record of everything asked, for tests and for unattended runs.
class ScriptedPrompts : public Prompts {
  public:
    enum class Kind { Question, Notice, OpenFile, SaveFile, List };
    struct Asked {
        Kind kind;
        std::string text;  // message text, or the dialog title
        std::string caption;
        QuestionDefault questionDefault = QuestionDefault::Yes;  // questions only
        std::vector<std::string> items = {};                     // lists only
    };

    // Scripted prompts stand for the window's boxes unless told otherwise.
    explicit ScriptedPrompts(Face face = Face::Window) : face_(face) {}

    Face ShownIn() const override { return face_; }
    bool AskYesNo(const std::string& text, const std::string& caption,
                  QuestionDefault defaultAnswer) override;
    void Notify(const std::string& text, const std::string& caption) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec& spec) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec& spec) override;
    std::optional<size_t> ChooseFromList(const std::string& text, const std::string& caption,
                                         const std::vector<std::string>& items) override;

    // Queue the next answers; when the queue is empty, questions get defaultAnswer and file
    // dialogs are cancelled.
    void QueueAnswer(bool yes) { answers_.push_back(yes); }
    void QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    // The next list's choice; with none queued a list is cancelled. A choice past the list's end
    // cancels it too.
    void QueueChoice(std::optional<size_t> index) { choices_.push_back(index); }
    void SetDefaultAnswer(bool yes) { defaultAnswer_ = yes; }

    const std::vector<Asked>& History() const { return history_; }
    std::vector<std::string> Texts() const;
    const FileDialogSpec& LastFileDialog() const { return lastFileDialog_; }
    void ClearHistory() { history_.clear(); }

  private:
    std::optional<std::string> NextFile(const FileDialogSpec& spec, Kind kind);

    Face face_;
    std::deque<bool> answers_;
    std::deque<std::optional<std::string>> files_;
    std::deque<std::optional<size_t>> choices_;
    bool defaultAnswer_ = false;
    std::vector<Asked> history_;
    FileDialogSpec lastFileDialog_;
};

}  // namespace zelvo
