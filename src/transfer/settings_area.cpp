#include "transfer/settings_area.h"

#include "settings/profile_image.h"

namespace zelvo {

std::optional<SettingsArea> SettingsAreaOf(const BoardIdentity& board) {
    if (IsTypeR(board) || IsTypeCtoF(board)) {
        return SettingsArea{0x8003F000, 2048, ProfileImage::kProfilesLength, 4, true};
    }
    if (IsTypeUBI(board)) {
        return SettingsArea{0x7A00, 512, ProfileImage::kProfilesLengthSingleSet, 1, false};
    }
    return std::nullopt;
}

std::string IdentityText(const BoardIdentity& board) {
    return board.SerialText(22);
}

}  // namespace zelvo
