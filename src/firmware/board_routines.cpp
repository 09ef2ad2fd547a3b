/*
 * Runs short flash-command sequences over the caller's DeviceLink and words the notice for code
 * that is too large.
 */
#include <cstdio>

#include "firmware/board_routines.h"
#include "firmware/upload_engine.h"

namespace zelvo {

bool RestartBoard(DeviceLink& link) {
    return link.USBFlashCommand(MEM_RESTART, {}, 0, 0);
}

BindingErase ClearBinding(DeviceLink& link) {
    const std::optional<FlashArea> binding = BoardModelOf(link.Identity()).bindingPage;
    if (!binding) {
        return BindingErase::NotServed;
    }
    if (!link.USBUpdateMode(true)) {
        return BindingErase::UpdateModeRefused;
    }
    const bool erased = link.USBFlashCommand(MEM_ERASE, {}, binding->address, 0);
    const bool left = link.USBUpdateMode(false);
    // Looked at only after the switch out of update mode was tried; when both steps fail, the
    // result is EraseRefused.
    if (!erased) {
        return BindingErase::EraseRefused;
    }
    return left ? BindingErase::Erased : BindingErase::LeaveRefused;
}

// Adding 1023 before the division rounds a remainder up: 1024 bytes give 1, 1025 give 2, and 0
// stays 0.
uint32_t KilobytesRoundedUp(size_t bytes) {
    return static_cast<uint32_t>((bytes + 1023) / 1024);
}

void ShowCodeSizeMessage(Prompts& prompts, size_t codeBytes, size_t allowedBytes) {
    char text[96];
    std::snprintf(text, sizeof text, "\nCode size %u KB is bigger than allowed size %u KB",
                  KilobytesRoundedUp(codeBytes), KilobytesRoundedUp(allowedBytes));
    prompts.Notify(text, "Upgrade");
}

}  // namespace zelvo
