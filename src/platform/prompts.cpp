/*
 * Answers prompts from queues filled beforehand, without showing anything. A call that expects an
 * answer first records what was asked, then takes the front entry of the queue for its kind:
 * yes/no answers, file paths or list choices. The queues are independent, so order matters only
 * within one kind.
 */
#include "platform/prompts.h"

namespace zelvo {

std::optional<size_t> Prompts::ChooseFromList(const std::string&, const std::string&,
                                              const std::vector<std::string>&) {
    return std::nullopt;
}

bool ScriptedPrompts::AskYesNo(const std::string& text, const std::string& caption,
                               QuestionDefault defaultAnswer) {
    history_.push_back({Kind::Question, text, caption, defaultAnswer});
    if (answers_.empty()) {
        // The fallback is the one set on this object, not the defaultAnswer passed in, which is
        // only recorded.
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

std::optional<size_t> ScriptedPrompts::ChooseFromList(const std::string& text,
                                                      const std::string& caption,
                                                      const std::vector<std::string>& items) {
    history_.push_back({Kind::List, text, caption, QuestionDefault::Yes, items});
    if (choices_.empty()) {
        return std::nullopt;
    }
    const std::optional<size_t> choice = choices_.front();
    choices_.pop_front();
    // The choice is already used up when it is checked: with 3 items, index 2 is returned and 3
    // counts as a cancel.
    if (choice && *choice >= items.size()) {
        return std::nullopt;
    }
    return choice;
}

std::optional<std::string> ScriptedPrompts::NextFile(const FileDialogSpec& spec, Kind kind) {
    history_.push_back({kind, spec.title, {}});
    // The history keeps only the title, so the full spec is stored here and outlives ClearHistory.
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
