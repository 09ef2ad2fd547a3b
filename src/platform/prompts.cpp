#include "platform/prompts.h"

namespace zelvo {

bool ScriptedPrompts::AskYesNo(const std::string& text, const std::string& caption,
                               QuestionDefault defaultAnswer) {
    history_.push_back({Kind::Question, text, caption, defaultAnswer});
    if (answers_.empty()) {
        return defaultAnswer_;
    }
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

void ScriptedPrompts::Notify(const std::string& text, const std::string& caption) {
    history_.push_back({Kind::Notice, text, caption});
}

std::optional<std::string> ScriptedPrompts::ChooseOpenFile(const FileDialogSpec& spec) {
    return NextFile(spec, Kind::OpenFile);
}

std::optional<std::string> ScriptedPrompts::ChooseSaveFile(const FileDialogSpec& spec) {
    return NextFile(spec, Kind::SaveFile);
}

std::optional<std::string> ScriptedPrompts::NextFile(const FileDialogSpec& spec, Kind kind) {
    history_.push_back({kind, spec.title, {}});
    lastFileDialog_ = spec;
    if (files_.empty()) {
        return std::nullopt;
    }
    auto path = files_.front();
    files_.pop_front();
    return path;
}

std::vector<std::string> ScriptedPrompts::Texts() const {
    std::vector<std::string> texts;
    for (const auto& asked : history_) {
        texts.push_back(asked.text);
    }
    return texts;
}

}  // namespace zelvo
