#include <gtest/gtest.h>

#include <memory>

#include "firmware/firmware_update_command.h"
#include "support/two_boards.h"
#include "upgrade_test_support.h"

namespace zelvo {
namespace {

using test::UpgradeRig;

// The firmware update of an 'R' board, which restarts several times on the way, with a 'C' board
// on the same bus, enumerated before it (true) or after it (false). The link is pinned to the
// 'R' board, as a zelvo-cli run and the window are.
class FirmwareUpdateBesideAnotherBoard : public ::testing::TestWithParam<bool> {
  protected:
    void Start(const sim::BoardPreset& rPreset) {
        const sim::BoardPreset& cPreset = *sim::FindBoardPreset("C");
        rig_ = std::make_unique<UpgradeRig>(GetParam() ? cPreset : rPreset);
        sim::Board& second = rig_->hid->AddBoard(GetParam() ? rPreset : cPreset);
        r_ = GetParam() ? &second : &rig_->board;
        c_ = GetParam() ? &rig_->board : &second;
        ASSERT_TRUE(test::DiscoverOnly(*rig_->hid, rig_->link, *r_));
        rig_->link.PinBoard();
        rMemory_ = test::WholeMemory(*r_);
        cMemory_ = test::WholeMemory(*c_);
        c_->ClearRecords();
        rig_->prompts.QueueAnswer(true);
    }
    void ExpectCUntouched() {
        EXPECT_TRUE(c_->Reports().empty());
        EXPECT_EQ(test::WholeMemory(*c_), cMemory_);
        EXPECT_EQ(rig_->link.Identity().DevicePath, rig_->hid->PathOf(*r_));
    }

    std::unique_ptr<UpgradeRig> rig_;
    sim::Board* r_ = nullptr;
    sim::Board* c_ = nullptr;
    std::vector<std::vector<uint8_t>> rMemory_;
    std::vector<std::vector<uint8_t>> cMemory_;
};

TEST_P(FirmwareUpdateBesideAnotherBoard, WritesOnlyTheBoardItStartedWith) {
    Start(*sim::FindBoardPreset("R"));
    EXPECT_EQ(FirmwareUpdateCommand(rig_->context), FirmwareUpdateOutcome::Succeeded);
    EXPECT_EQ(rig_->mainWindow.GetText(kStatusLineId), "OK");
    EXPECT_GT(r_->RestartCount(), 0u);
    EXPECT_NE(test::WholeMemory(*r_), rMemory_);
    EXPECT_TRUE(r_->GetBootloader().ApplicationRuns());
    ExpectCUntouched();
}

TEST_P(FirmwareUpdateBesideAnotherBoard, BoardNotBackFromItsRestartIsNotTradedForTheOther) {
    Start(test::NeverBackAfterRestart("R"));
    FirmwareUpdateCommand(rig_->context);
    EXPECT_GT(r_->RestartCount(), 0u);
    ExpectCUntouched();
}

INSTANTIATE_TEST_SUITE_P(OtherBoardFirstOrSecond, FirmwareUpdateBesideAnotherBoard,
                         ::testing::Bool());

}  // namespace
}  // namespace zelvo
