/*
 * Shows a dialog's progress on a stream, as one bar redrawn in place or as a new line when a
 * further tenth is reached. Opened subscribes to the form's events, which lead to Draw or
 * WriteLine until Closed unsubscribes. Both remember what they last showed, so repeated events add
 * no output.
 */
#include "shell/cli/terminal_progress.h"

#include <algorithm>

#include "platform/terminal.h"

namespace zelvo::cli {

namespace {

constexpr int kBarWidth = 40;

int32_t Percent(const ProgressDialog& dialog) {
    // A maximum of 0 counts as 1, which avoids a division by zero.
    const int32_t maximum = std::max<int32_t>(dialog.Maximum(), 1);
    return std::clamp<int32_t>(dialog.Position() * 100 / maximum, 0, 100);
}

}  // namespace

TerminalProgress::TerminalProgress(std::FILE* out)
    : TerminalProgress(out, IsTerminal(out) ? Style::Bar : Style::Lines) {}

// The subscription keeps a reference to `dialog`, which must therefore live until Closed.
void TerminalProgress::Opened(ProgressDialog& dialog) {
    lastLine_.clear();
    lastTenth_ = 0;
    // Nothing is drawn before the upload sets its text.
    token_ = dialog.GetForm().Subscribe([this, &dialog](const FormEvent&) {
        if (style_ == Style::Bar) {
            Draw(dialog);
        } else {
            WriteLine(dialog);
        }
    });
}

void TerminalProgress::Closed(ProgressDialog& dialog) {
    dialog.GetForm().Unsubscribe(token_);
    if (style_ == Style::Bar && !lastLine_.empty()) {
        std::fputc('\n', out_);
        std::fflush(out_);
    }
}

void TerminalProgress::Draw(const ProgressDialog& dialog) {
    const int32_t percent = Percent(dialog);
    // At 55 percent, 55 * 40 / 100 gives 22 filled cells and 18 blanks.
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

void TerminalProgress::WriteLine(const ProgressDialog& dialog) {
    const int tenth = Percent(dialog) / 10;
    // 37 percent prints 30%; 39 then prints nothing, nor does a step back.
    if (tenth <= lastTenth_) {
        return;
    }
    lastTenth_ = tenth;
    std::fprintf(out_, "%s: %d%%\n", dialog.Text().c_str(), tenth * 10);
    std::fflush(out_);
}

}  // namespace zelvo::cli
