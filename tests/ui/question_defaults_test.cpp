// The button Enter presses in each question of the main window: No before the operations that
// erase or rewrite the board, Yes where only the screen changes.
#include <gtest/gtest.h>

#include "devicelink/protocol.h"
#include "form/templates.h"
#include "transfer/settings_transfer.h"
#include "ui/main_window_bench.h"

namespace zelvo {
namespace {

using test::WindowBench;

constexpr uint16_t kResetToDefaultsButtonId = 18458;

TEST(QuestionDefaults, QuestionsBeforeBoardWorkDefaultToNoTheOthersToYes) {
    const struct {
        uint16_t id;
        const char* caption;
        QuestionDefault expected;
    } cases[] = {
        {kSaveSettingsButtonId, kWriteQuestionCaption, QuestionDefault::No},
        {kMenuTotalClearId, kTotalClearQuestionCaption, QuestionDefault::No},
        {kMenuClearBindingId, kClearBindingCaption, QuestionDefault::No},
        {kGetSettingsButtonId, kReadQuestionCaption, QuestionDefault::Yes},
        {kResetToDefaultsButtonId, "Servos defaults", QuestionDefault::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        WindowBench bench("U");
        bench.board->ClearRecords();
        // No answer is queued: the script answers No, whatever the default.
        bench.window.OnCommand(c.id);
        ASSERT_EQ(bench.prompts.History().size(), 1u);
        const ScriptedPrompts::Asked& asked = bench.prompts.History().front();
        EXPECT_EQ(asked.kind, ScriptedPrompts::Kind::Question);
        EXPECT_EQ(asked.caption, c.caption);
        EXPECT_EQ(asked.questionDefault, c.expected);
        // The commands go out flagged.
        for (const uint8_t command : {MEM_ERASE, MEM_WRITE, MEM_RESTART}) {
            EXPECT_TRUE(bench.board->MemoryReports(command | 1).empty()) << int(command);
        }
    }
}

}  // namespace
}  // namespace zelvo
