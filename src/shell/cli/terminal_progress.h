#pragma once

#include <cstdio>
#include <string>

#include "firmware/progress_dialog.h"

namespace zelvo::cli {

// The upload's progress window as a bar on a terminal line: "text [#####     ]  42%". Redrawn
// only when the text or the percentage changes, so a log of it stays short.
class TerminalProgress : public ProgressHost {
  public:
    explicit TerminalProgress(std::FILE* out) : out_(out) {}

    void Opened(ProgressDialog& dialog) override;
    void Closed(ProgressDialog& dialog) override;

  private:
    void Draw(const ProgressDialog& dialog);

    std::FILE* out_;
    int token_ = 0;
    std::string lastLine_;
};

}  // namespace zelvo::cli
