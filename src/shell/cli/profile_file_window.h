#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "devicelink/board_identity.h"
#include "form/set_pages.h"
#include "settings/form_setting_controls.h"
#include "settings/profile_bank.h"
#include "settings/profile_file_format.h"
#include "shell/cli/cli_prompts.h"

namespace zelvo::cli {

// A single-set board keeps nothing of the other sets, so nothing there can be shown or changed.
// False for set 2..7 of such a board, after saying so on `out`.
bool KeepsSet(const BoardIdentity& board, int set, std::FILE* out);

// The window without a board, as it stands after its start, with a profile file opened in it. The
// board the file names in its header stands in for a connected one.
class ProfileFileWindow {
  public:
    ProfileFileWindow();
    ProfileFileWindow(const ProfileFileWindow&) = delete;
    ProfileFileWindow& operator=(const ProfileFileWindow&) = delete;

    // Opens `path` as the window's "Open" does: an all-sets file fills every set, a one-set file
    // set `set` (1..7), the set the window would be showing. The exit code after saying on
    // standard error why not.
    std::optional<int> Open(const std::string& path, int set);

    // Saves the sets back as a file of the kind it was (a one-set file: the set it was opened
    // into), replacing it only once the new one is complete. The header is the one the file had:
    // it still tells which board the profiles came from. The exit code.
    int Save();

    FormSettingControls& Controls() { return controls_; }
    const BoardIdentity& Board() const { return board_; }

  private:
    SetPages pages_;
    ProfileBank bank_;
    BoardIdentity board_;
    FormSettingControls controls_;
    CliPrompts prompts_;
    ParsedProfileFile file_;
    std::string path_;
    int set_ = 1;
};

}  // namespace zelvo::cli
