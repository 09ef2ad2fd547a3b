#include "settings/profile_set.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace zelvo {
namespace {

using enum ProfileFieldType;

constexpr ProfileField kFields[] = {
    {"DeviceId", 4, Word, 0},
    {"ControlMethod", 6, Word, 2},
    {"ControlMode", 8, Word, 5},
    {"IsoSpeed", 12, Word, 8},
    {"ShootingProgram", 14, Word, 1},
    {"HoldTime", 16, Word, 6},
    {"Aperture", 18, Word, 7},
    {"FocusMode", 20, Word, 4},
    {"Zoom", 22, Word, 9},
    {"ImageSize", 24, Word, 15},
    {"ImageQuality", 26, Word, 16},
    {"TotalShots", 28, Word, 10},
    {"ShotInterval", 30, Word, 11},
    {"OptionFlags", 32, Word, 13},
    {"WhiteBalance", 34, Word, 14},
    {"PanStep", 36, Byte, 17},
    {"PanApplyTime", 37, Byte, 18},
    {"TiltPosition1", 38, Byte, 19},
    {"TiltPosition2", 39, Byte, 20},
    {"TiltPosition3", 40, Byte, 21},
    {"TiltPosition4", 41, Byte, 22},
    {"LockPosition", 42, Word, 24},
    {"ShotsAtStep", 45, Byte, 27},
    {"DelayBefore", 46, Byte, 28},
    {"DelayAfter", 47, Byte, 29},
    {"CutoffVoltage", 48, Byte, 30},
    {"StartupDelay", 49, Byte, 31},
    {"TiltPosition5", 50, Byte, 23},
    {"TiltApplyTime", 51, Byte, 37},
    {"PanStart", 52, Byte, 33},
    {"PanTotalSteps", 53, Byte, 34},
    {"Ch1Mode", 54, Byte, 38},
    {"UnlockPosition", 56, Word, 26},
    {"ShotDuration", 58, Word, 12},
    {"SbusChannels12", 60, NibblePair, 48, 49},
    {"SbusChannels34", 61, NibblePair, 50, 51},
    {"SbusChannels56", 62, NibblePair, 52, 53},
};

}  // namespace

std::span<const ProfileField> ProfileSetFields() {
    return kFields;
}

std::optional<ProfileSet> ProfileSet::FromBytes(std::span<const uint8_t> data) {
    if (data.size() < kSize) {
        return std::nullopt;
    }
    ProfileSet set;
    std::copy_n(data.begin(), kSize, set.bytes.begin());
    return set;
}

uint16_t ProfileSet::Word(size_t offset) const {
    return GetLe16(bytes, offset);
}

void ProfileSet::PutWord(size_t offset, uint16_t value) {
    PutLe16(bytes, offset, value);
}

}  // namespace zelvo
