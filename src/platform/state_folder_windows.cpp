#include <cstdlib>

#include "platform/state_folder.h"

namespace zelvo {

std::optional<std::filesystem::path> UserStateFolder() {
    // The wide form: a user name outside the ANSI code page stays intact.
    const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || local[0] == L'\0' || !std::filesystem::path(local).is_absolute()) {
        return std::nullopt;
    }
    return std::filesystem::path(local);
}

}  // namespace zelvo
