#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devicelink/board_identity.h"
#include "form/form.h"
#include "form/set_pages.h"
#include "platform/byte_order.h"
#include "settings/form_setting_controls.h"
#include "settings/profile_bank.h"
#include "settings/profile_set.h"
#include "settings/settings_forms.h"
#include "support/board_with_serial.h"

namespace zelvo::test {

// The Forms of all seven sets as the main window's initialisation leaves them, with a bank, a board
// of the given type letter (0: no board) and a count of the "device messages on" requests.
struct SettingsForms {
    explicit SettingsForms(char boardType = 'R') {
        SetBoardType(boardType);
        controls.SetDeviceMessagesHook([this] { ++deviceMessagesRequests; });
        initialised = InitSettingsForms(controls);
    }

    void SetBoardType(char type) {
        board = BoardWithSerial(type == 0 ? "" : std::string(1, type) + "0000000001");
    }

    Form& Main() { return pages.MainWindow(); }
    Form& Page(int set) { return *pages.Page(set); }

    // The text of the choice's selected item, or nothing when none is selected.
    std::optional<std::string> SelectedText(int set, uint16_t code) {
        return Page(set).ItemText(code, Page(set).GetSelection(code));
    }

    // Selects the item carrying `value` as a user would, then issues the choice's command.
    bool Choose(int set, uint16_t code, uint16_t value) {
        Form& page = Page(set);
        for (int32_t i = 0; i < page.ItemCount(code); ++i) {
            if (page.ItemData(code, i) == value) {
                page.SetSelection(code, i);
                return controls.HandleSettingCommand(set, bank.slots[set], code);
            }
        }
        return false;
    }

    SetPages pages;
    ProfileBank bank;
    BoardIdentity board;
    FormSettingControls controls{pages, bank, board};
    int deviceMessagesRequests = 0;
    bool initialised = false;
};

// An 80-byte record: device, method and mode, with more fields put in by offset.
class RecordBuilder {
  public:
    RecordBuilder(int16_t device, uint16_t method, uint16_t mode) {
        Word(ProfileSet::kDeviceIdOffset, static_cast<uint16_t>(device));
        Word(ProfileSet::kControlMethodOffset, method);
        Word(ProfileSet::kControlModeOffset, mode);
    }
    RecordBuilder& Word(size_t offset, uint16_t value) {
        PutLe16(bytes_, offset, value);
        return *this;
    }
    RecordBuilder& Byte(size_t offset, uint8_t value) {
        bytes_[offset] = value;
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_ = std::vector<uint8_t>(ProfileSet::kSize, 0);
};

// Record offsets the tests fill.
inline constexpr size_t kProgramOffset = 14;
inline constexpr size_t kOptionFlagsOffset = 32;
inline constexpr size_t kPanApplyTimeOffset = 37;
inline constexpr size_t kLockOffset = 42;
inline constexpr size_t kCutoffOffset = 48;
inline constexpr size_t kPanStartOffset = 52;
inline constexpr size_t kCh1ModeOffset = 54;
inline constexpr size_t kUnlockOffset = 56;
inline constexpr size_t kSbus56Offset = 62;

}  // namespace zelvo::test
