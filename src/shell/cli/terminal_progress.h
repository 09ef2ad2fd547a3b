#pragma once

#include <cstdio>
#include <string>

#include "firmware/progress_dialog.h"

namespace zelvo::cli {

// The upload's progress window on standard error. On a terminal it is a bar redrawn in place,
// "text [#####     ]  42%", and only when the text or the percentage changes. Into a file or a
// pipe it is one line per tenth of the way, "text: 40%", so a log of it stays short and readable.
class TerminalProgress : public ProgressHost {
  public:
    enum class Style { Bar, Lines };

    // The style follows what `out` goes to.
    explicit TerminalProgress(std::FILE* out);
    TerminalProgress(std::FILE* out, Style style) : out_(out), style_(style) {}

    void Opened(ProgressDialog& dialog) override;
    void Closed(ProgressDialog& dialog) override;

    // A message printed while the bar is drawn needs a line of its own.
    bool DrawsBar() const { return style_ == Style::Bar; }

  private:
    void Draw(const ProgressDialog& dialog);
    void WriteLine(const ProgressDialog& dialog);

    std::FILE* out_;
    Style style_;
    int token_ = 0;
    std::string lastLine_;
    int lastTenth_ = 0;
};

}  // namespace zelvo::cli
