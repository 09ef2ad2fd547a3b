#pragma once

#include <cstddef>
#include <cstdint>

#include "devicelink/device_link.h"

namespace zelvo {

// The page of a family U board that holds the radio binding.
inline constexpr uint32_t kBindingPageAddress = kFamilyUBindingPage.address;
inline constexpr size_t kBindingPageBytes = kFamilyUBindingPage.size;

// How far the erase of the binding got: the first step the board did not take, or Erased.
enum class BindingErase {
    Erased,
    NotServed,          // no family U board: nothing was sent
    UpdateModeRefused,  // the board did not take the switch into update mode: nothing erased
    EraseRefused,  // the erase did not reach the board (told to leave update mode all the same)
    LeaveRefused,  // erased, but the board did not take the switch out of update mode
};

// Erases the radio binding of a board that keeps one (its model's binding page): update mode, the
// erase of its page, update mode off. Each step must be taken; nothing is erased on a board that
// missed the switch into update mode, and a board that missed the erase is still told to leave that
// mode.
BindingErase ClearBinding(DeviceLink& link);

}  // namespace zelvo
