#include <cstdio>

#include "firmware/upload_engine.h"

namespace zelvo {

namespace {

// The page of a family U board that holds the radio binding.
constexpr uint32_t kBindingPage = 0x7C00;

}  // namespace

bool RestartBoard(DeviceLink& link) {
    return link.USBFlashCommand(MEM_RESTART, {}, 0, 0);
}

int ClearBinding(DeviceLink& link) {
    if (!IsTypeUBI(link.Identity())) {
        return 0;
    }
    link.USBUpdateMode(true);
    link.USBFlashCommand(MEM_ERASE, {}, kBindingPage, 0);
    link.USBUpdateMode(false);
    return 0;
}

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
