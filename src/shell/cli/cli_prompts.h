#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/prompts.h"

namespace zelvo::cli {

// Prompts of a command run from a script. Questions are answered Yes when --yes was given, else
// asked on the terminal (y/n on standard input); notices go to standard error. File dialogs take
// the paths the command line named, in order. Everything asked is recorded.
class CliPrompts : public Prompts {
  public:
    CliPrompts(bool assumeYes, std::FILE* in = stdin, std::FILE* out = stderr)
        : assumeYes_(assumeYes), in_(in), out_(out) {}

    Face ShownIn() const override { return Face::CommandLine; }
    // Every question defaults to No here: an empty line answers No.
    bool AskYesNo(const std::string& text, const std::string& caption,
                  QuestionDefault defaultAnswer) override;
    void Notify(const std::string& text, const std::string& caption) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec& spec) override {
        return record_.ChooseOpenFile(spec);
    }
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec& spec) override {
        return record_.ChooseSaveFile(spec);
    }
    // The items numbered from 1, and the number typed on standard input; anything else (an empty
    // line, no input) cancels. --yes picks nothing: no item is the obvious one.
    std::optional<size_t> ChooseFromList(const std::string& text, const std::string& caption,
                                         const std::vector<std::string>& items) override;

    // The path the next file dialog answers with.
    void QueueFile(const std::string& path) { record_.QueueFile(path); }
    const std::vector<ScriptedPrompts::Asked>& History() const { return record_.History(); }
    // True once a question was answered No.
    bool Declined() const { return declined_; }

  private:
    bool assumeYes_;
    std::FILE* in_;
    std::FILE* out_;
    bool declined_ = false;
    ScriptedPrompts record_{Face::CommandLine};
};

}  // namespace zelvo::cli
