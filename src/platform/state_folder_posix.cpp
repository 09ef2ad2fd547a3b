#include <cstdlib>

#include "platform/state_folder.h"

namespace zelvo {

std::optional<std::filesystem::path> UserStateFolder() {
    // A relative XDG_STATE_HOME is to be ignored: it would land wherever the program was started.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && std::filesystem::path(state).is_absolute()) {
        return std::filesystem::path(state);
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(home) / ".local" / "state";
}

}  // namespace zelvo
