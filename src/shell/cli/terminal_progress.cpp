#include "shell/cli/terminal_progress.h"

#include <algorithm>

namespace zelvo::cli {

namespace {

constexpr int kBarWidth = 40;

}  // namespace

void TerminalProgress::Opened(ProgressDialog& dialog) {
    lastLine_.clear();
    // Nothing is drawn before the upload sets its text.
    token_ = dialog.GetForm().Subscribe([this, &dialog](const FormEvent&) { Draw(dialog); });
}

void TerminalProgress::Closed(ProgressDialog& dialog) {
    dialog.GetForm().Unsubscribe(token_);
    if (!lastLine_.empty()) {
        std::fputc('\n', out_);
        std::fflush(out_);
    }
}

void TerminalProgress::Draw(const ProgressDialog& dialog) {
    const int32_t maximum = std::max<int32_t>(dialog.Maximum(), 1);
    const int32_t percent = std::clamp<int32_t>(dialog.Position() * 100 / maximum, 0, 100);
    const int filled = static_cast<int>(percent * kBarWidth / 100);
    std::string line = dialog.Text() + " [" + std::string(filled, '#') +
                       std::string(kBarWidth - filled, ' ') + "] ";
    char number[8];
    std::snprintf(number, sizeof number, "%3d%%", percent);
    line += number;
    if (line == lastLine_) {
        return;
    }
    // Blanks clear what a longer line before left behind.
    const size_t clear = lastLine_.size() > line.size() ? lastLine_.size() - line.size() : 0;
    std::fprintf(out_, "\r%s%s", line.c_str(), std::string(clear, ' ').c_str());
    std::fflush(out_);
    lastLine_ = line;
}

}  // namespace zelvo::cli
