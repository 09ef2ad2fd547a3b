/*
 * Switches groups of a form's controls between two layouts: S.BUS channels or intervalometer, and
 * receiver or controller. Each function sets the controls for both cases, so the result depends on
 * the flag passed and not on what was showing before.
 */
#include "settings/setting_layouts.h"

#include <cstdint>

#include "devicelink/board_identity.h"
#include "form/camera_controls.h"
#include "form/templates.h"

namespace zelvo {
namespace {

// Choices and their labels are listed together, so that both are shown and hidden as one.
constexpr uint16_t kSbusControls[] = {
    0xC330,
    0xC334,
    0xE331,
    0xC332,
    0xE333,
    0xE335,
    kSbusChannelLabelIds[0],
    kSbusChannelLabelIds[1],
    kSbusChannelLabelIds[2],
    kSbusChannelLabelIds[3],
    kSbusChannelLabelIds[4],
    kSbusChannelLabelIds[5],
};
constexpr uint16_t kIntervalometerControls[] = {kTotalShotsChoice, kIntervalChoice,
                                                kDurationChoice,   kTotalShotsLabelId,
                                                kIntervalLabelId,  kDurationLabelId};

}  // namespace

// Hides both groups first, so the two are not visible together while the title changes.
void ShowSbusLayout(Form& window, bool sbus) {
    for (uint16_t id : kSbusControls) {
        window.Show(id, false);
    }
    for (uint16_t id : kIntervalometerControls) {
        window.Show(id, false);
    }
    window.SetText(kIntervalometerGroupId, sbus ? "S.BUS Channel Settings" : "Intervalometer");
    if (sbus) {
        for (uint16_t id : kSbusControls) {
            window.Show(id, true);
        }
    } else {
        for (uint16_t id : kIntervalometerControls) {
            window.Show(id, true);
        }
    }
}

void ShowBoardTypeLayout(Form& window, bool receiver) {
    const char* buttonText = receiver ? "Test on CH0" : "Test on CH2";
    window.SetText(kLockTestButtonId, buttonText);
    window.SetText(kUnlockTestButtonId, buttonText);
    window.Show(kControllerPictureId, !receiver);
    window.Show(kControllerInstructionsId, !receiver);
    window.Show(kReceiverPictureId, receiver);
    window.Show(kReceiverInstructionsId, receiver);
}

// A board that passes neither test counts as a receiver, so this is also the answer for an
// identity that neither recognises.
bool IsReceiverBoard(const BoardIdentity& board) {
    return !IsTypeR(board) && !IsTypeCtoF(board);
}

}  // namespace zelvo
