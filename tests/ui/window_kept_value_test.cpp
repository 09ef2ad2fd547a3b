// A stored value the window's lists lack: the window shows it raw instead of claiming another
// value, and its save writes it back unchanged until the user picks another value.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "form/parachute_controls.h"
#include "main_window_bench.h"
#include "settings/servo_units.h"

namespace zelvo::window_kept_value {
namespace {

// Set #1's record in the board's settings area, found by the unlock position 30° (180, a word at
// offset 56) the test gives it.
constexpr uint16_t kUnlockMark = 180;
constexpr size_t kLockOffset = 42;
constexpr size_t kUnlockOffset = 56;
constexpr size_t kHoldTimeOffset = 16;

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::vector<uint8_t> Area(test::WindowBench& bench) {
    const sim::Memory& memory = bench.board->GetMemory();
    return memory.ReadFlash(memory.Map().settingsAddress, memory.Map().settingsSize);
}

std::optional<size_t> RecordIn(const std::vector<uint8_t>& area) {
    std::optional<size_t> found;
    for (size_t at = 0; at + kUnlockOffset + 2 <= area.size(); ++at) {
        if (WordAt(area, at + kUnlockOffset) == kUnlockMark && area[at] == 0) {
            EXPECT_FALSE(found) << "the unlock mark is not unique";
            found = at;
        }
    }
    return found;
}

// The user picks the item showing `text`, and the window hears of it.
void Pick(test::WindowBench& bench, SettingCode code, const std::string& text) {
    Form& main = bench.Main();
    for (int32_t index = 0; index < main.ItemCount(code); ++index) {
        if (main.ItemText(code, index) == text) {
            main.SetSelection(code, index);
            bench.window.OnCommand(code);
            return;
        }
    }
    ADD_FAILURE() << "no item " << text;
}

std::string Shown(test::WindowBench& bench, SettingCode code) {
    Form& main = bench.Main();
    return main.ItemText(code, main.GetSelection(code)).value_or("");
}

TEST(WindowKeptValue, ALockPositionNoListCarriesIsShownRawAndSavedBackUnchanged) {
    test::WindowBench bench("U");
    bench.prompts.SetDefaultAnswer(true);
    bench.window.InitDialog();
    Pick(bench, kLockPositionChoice, "-20\u00B0");
    Pick(bench, kUnlockPositionChoice, "30\u00B0");
    bench.window.OnCommand(kSaveSettingsButtonId);
    ASSERT_EQ(bench.Status(), "OK");

    // Another program stores 0x006B, in neither the degree nor the millisecond list.
    std::vector<uint8_t> area = Area(bench);
    const std::optional<size_t> record = RecordIn(area);
    ASSERT_TRUE(record);
    area[*record + kLockOffset] = 0x6B;
    area[*record + kLockOffset + 1] = 0x00;
    sim::Memory& memory = bench.board->GetMemory();
    ASSERT_TRUE(memory.PokeFlash(memory.Map().settingsAddress, area));

    bench.window.OnCommand(kGetSettingsButtonId);
    EXPECT_EQ(Shown(bench, kLockPositionChoice), "0x006B");
    // The unit switch keeps it too.
    bench.window.OnCommand(kMillisecondsCommand);
    EXPECT_EQ(Shown(bench, kLockPositionChoice), "0x006B");
    EXPECT_EQ(Shown(bench, kUnlockPositionChoice), "1.80ms");
    bench.window.OnCommand(kDegreesCommand);

    // An unrelated change, saved: the lock position keeps its bytes.
    Pick(bench, kHoldTimeChoice, "2 secs");
    bench.window.OnCommand(kSaveSettingsButtonId);
    ASSERT_EQ(bench.Status(), "OK");
    std::vector<uint8_t> saved = Area(bench);
    ASSERT_EQ(RecordIn(saved), record);
    EXPECT_EQ(WordAt(saved, *record + kLockOffset), 0x006B);
    EXPECT_EQ(WordAt(saved, *record + kHoldTimeOffset), 48);  // "2 secs"

    // A value the user picks replaces it.
    Pick(bench, kLockPositionChoice, "-20\u00B0");
    bench.window.OnCommand(kSaveSettingsButtonId);
    saved = Area(bench);
    EXPECT_EQ(WordAt(saved, *record + kLockOffset), 130);
}

}  // namespace
}  // namespace zelvo::window_kept_value
