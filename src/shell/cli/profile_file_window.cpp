#include "shell/cli/profile_file_window.h"

#include <algorithm>

#include "platform/file_names.h"
#include "platform/replacing_write.h"
#include "settings/profile_file.h"
#include "settings/profile_file_io.h"
#include "settings/servo_units.h"
#include "settings/settings_forms.h"
#include "shell/cli/exit_codes.h"

namespace zelvo::cli {

bool KeepsSet(const BoardIdentity& board, int set, std::FILE* out) {
    if (set > 1 && IsSingleSetBoard(board)) {
        std::fprintf(out, "Board type '%c' keeps Set #1 only\n",
                     static_cast<char>(board.BoardType()));
        return false;
    }
    return true;
}

// The file is opened only to be looked at or saved back: the window's question about what it
// shows has nothing to protect, so it is answered Yes.
ProfileFileWindow::ProfileFileWindow() : controls_(pages_, bank_, board_), prompts_(true) {}

std::optional<int> ProfileFileWindow::Open(const std::string& path, int set) {
    path_ = path;
    set_ = set;
    const std::filesystem::path file = PathFromUtf8(path);
    const FileReadResult read = ReadProfileFileBytes(file);
    if (!read) {
        std::fprintf(stderr, "%s\n", read.message.c_str());
        return kExitFailed;
    }
    const std::optional<ParsedProfileFile> parsed = ParseProfileFile(read.bytes);
    if (!parsed || !parsed->Complete()) {
        std::fprintf(stderr, "%s holds no complete profile\n", path.c_str());
        return kExitFailed;
    }
    file_ = *parsed;
    // The board the file came from decides, as a connected one would, what may be set (the
    // cut-off voltage) and which sets a save packs (Set #1 alone for a single-set board).
    std::copy(file_.header.serial.begin(), file_.header.serial.end(), board_.SerialNumber.begin());
    if (!KeepsSet(board_, set, stderr)) {
        return kExitUsage;
    }
    InitSettingsForms(controls_);
    controls_.SelectServoUnit(kDegreesCommand);
    bank_.shownSet = file_.kind == ProfileFileKind::OneSet ? set - 1 : 0;
    if (OpenProfileFileAt(file, bank_, controls_, prompts_) != ProfileFileOutcome::Loaded) {
        std::fprintf(stderr, "%s could not be opened\n", path.c_str());
        return kExitFailed;
    }
    return std::nullopt;
}

int ProfileFileWindow::Save() {
    std::vector<uint8_t> bytes =
        file_.kind == ProfileFileKind::AllSets
            ? BuildAllSetsProfileFile(bank_, board_, std::nullopt)
            : BuildOneSetProfileFile(bank_, board_, set_ - 1, std::nullopt);
    const auto header = file_.header.ToBytes();
    std::copy(header.begin(), header.end(), bytes.begin());
    std::string error;
    if (!WriteFileReplacing(PathFromUtf8(path_), bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace zelvo::cli
