#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/setting_slots.h"
#include "support/two_boards.h"
#include "transfer/transfer_fixture.h"

namespace zelvo {
namespace {

using test::TransferFixture;

bool Noticed(const ScriptedPrompts& prompts, const std::string& caption) {
    for (const ScriptedPrompts::Asked& asked : prompts.History()) {
        if (asked.kind == ScriptedPrompts::Kind::Notice && asked.caption == caption) {
            return true;
        }
    }
    return false;
}

// An 'R' board, which restarts at the end of a settings write, and a 'C' board on the same bus,
// enumerated before it (true) or after it (false). The link works with the 'R' board and is
// pinned to it, as a zelvo-cli run and the window are.
class SettingsWriteBesideAnotherBoard : public ::testing::TestWithParam<bool> {
  protected:
    void Start(const sim::BoardPreset& rPreset) {
        const sim::BoardPreset& cPreset = *sim::FindBoardPreset("C");
        f_ = std::make_unique<TransferFixture>(GetParam() ? cPreset : rPreset);
        sim::Board& second = f_->s.hid.AddBoard(GetParam() ? rPreset : cPreset);
        r_ = GetParam() ? &second : &f_->board;
        c_ = GetParam() ? &f_->board : &second;
        ASSERT_TRUE(test::DiscoverOnly(f_->s.hid, f_->s.link, *r_));
        f_->s.link.PinBoard();
        ASSERT_TRUE(f_->Read());
        cMemory_ = test::WholeMemory(*c_);
        c_->ClearRecords();
    }
    // The write as the window and zelvo-cli run it: read back and checked.
    bool Write() {
        TransferContext context = f_->Context();
        context.verifyWrites = true;
        return WriteSettingsToBoard(context, WriteMode::Write);
    }
    // Set #1's lock position as the 'R' board holds it, read into a fresh bank.
    uint16_t LockPositionOnR() {
        f_->bank = ProfileBank{};
        EXPECT_TRUE(f_->Read());
        return f_->bank.slots[0][kSlotLockPosition];
    }
    void ExpectCUntouched() {
        EXPECT_TRUE(c_->Reports().empty());
        EXPECT_EQ(test::WholeMemory(*c_), cMemory_);
        EXPECT_EQ(f_->s.link.Identity().DevicePath, f_->s.hid.PathOf(*r_));
        EXPECT_EQ(f_->s.link.Identity().BoardType(), 'R');
    }

    std::unique_ptr<TransferFixture> f_;
    sim::Board* r_ = nullptr;
    sim::Board* c_ = nullptr;
    std::vector<std::vector<uint8_t>> cMemory_;
};

TEST_P(SettingsWriteBesideAnotherBoard, EveryWriteGoesToTheRBoardAndVerifies) {
    Start(*sim::FindBoardPreset("R"));
    for (const uint16_t lock : {140, 141}) {
        SCOPED_TRACE(lock);
        // The user clicks once the board is back from the previous write.
        f_->s.clock.Advance(1000);
        f_->bank.slots[0][kSlotLockPosition] = lock;
        f_->statusTexts.clear();
        EXPECT_TRUE(Write());
        EXPECT_EQ(f_->statusTexts,
                  (std::vector<std::string>{"Writing profiles...", "Restarting...", "OK"}));
        EXPECT_FALSE(Noticed(f_->prompts, kVerifyErrorCaption));
        EXPECT_EQ(r_->RestartCount(), lock == 140 ? 1u : 2u);
        ExpectCUntouched();
        f_->s.clock.Advance(1000);
        EXPECT_EQ(LockPositionOnR(), lock);
    }
    ExpectCUntouched();
}

TEST_P(SettingsWriteBesideAnotherBoard, RBoardNotBackAfterItsRestartFailsTheWrite) {
    Start(test::NeverBackAfterRestart("R"));
    f_->bank.slots[0][kSlotLockPosition] = 140;
    f_->statusTexts.clear();
    EXPECT_TRUE(Write());
    EXPECT_NE(f_->statusTexts.back(), "OK");
    EXPECT_EQ(f_->statusTexts.back(), "Failed");
    EXPECT_TRUE(Noticed(f_->prompts, kVerifyErrorCaption));
    EXPECT_EQ(r_->RestartCount(), 1u);
    ExpectCUntouched();
}

INSTANTIATE_TEST_SUITE_P(OtherBoardFirstOrSecond, SettingsWriteBesideAnotherBoard,
                         ::testing::Bool());

}  // namespace
}  // namespace zelvo
