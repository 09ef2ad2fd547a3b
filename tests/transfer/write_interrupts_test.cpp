/*
 * Runs a settings write and a Total Clear on a simulated board while a scripted source feeds stop
 * requests to the guard. The source notes the board's state as the guard catches and releases,
 * which shows whether requests stay held for as long as the board is in update mode. The guard's
 * messages, the outcome and the settings area are then compared with what that number of requests
 * should lead to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devicelink/protocol.h"
#include "firmware/upload_interrupts.h"
#include "transfer/transfer_fixture.h"

namespace zelvo {
namespace {

using test::TransferFixture;

// Requests that arrive while the write's step between its erase and its write is asked about:
// `atStep` of them then, `atLeave` as the guard lets go. Records what the board was doing when
// the requests began and stopped being held off.
class StepInterrupts : public InterruptSource {
  public:
    StepInterrupts(sim::Board& board, uint32_t atStep, uint32_t atLeave)
        : board_(board), atStep_(atStep), atLeave_(atLeave) {}
    void Catch() override {
        ++catches;
        updateModeAtCatch = board_.UpdateMode();
        erasesAtCatch = board_.MemoryReports(MEM_ERASE).size();
    }
    void Release() override {
        ++releases;
        updateModeAtRelease = board_.UpdateMode();
    }
    uint32_t Take() override {
        // Counts before it answers: the first call gets atStep_, the second atLeave_, later ones
        // 0. With 0 and 1 the step sees nothing and the lone request turns up at the second call,
        // too late to stop the write.
        ++takes_;
        return takes_ == 1 ? atStep_ : takes_ == 2 ? atLeave_ : 0;
    }

    int catches = 0;
    int releases = 0;
    // Starts as the opposite of what the test expects, as updateModeAtRelease does, so a call that
    // never comes cannot pass.
    bool updateModeAtCatch = false;
    size_t erasesAtCatch = 0;
    bool updateModeAtRelease = true;

  private:
    sim::Board& board_;
    uint32_t atStep_;
    uint32_t atLeave_;
    int takes_ = 0;
};

// No memory write of any piece reached the board.
bool NoWriteSent(const sim::Board& board) {
    // Pieces differ in the low digit of the report code, hence sixteen codes to look up.
    for (uint8_t code = MEM_WRITE; code < MEM_WRITE + 0x10; ++code) {
        if (!board.MemoryReports(code).empty()) {
            return false;
        }
    }
    return true;
}

TEST(WriteInterrupts, RequestsAreHeldFromTheEraseUntilUpdateModeIsLeft) {
    struct Case {
        const char* name;
        WriteMode mode;
        uint32_t atStep;
        uint32_t atLeave;
        bool stopped;
        std::vector<std::string> said;
    };
    // One request at the step only draws a message; the second one in the same step is what stops
    // the operation.
    const Case cases[] = {
        {"none", WriteMode::Write, 0, 0, false, {}},
        {"one during the write goes on", WriteMode::Write, 1, 0, false, {kSettingsGoesOnText}},
        {"one after the last step", WriteMode::Write, 0, 1, false, {kSettingsTooLateText}},
        {"two stop a write after its erase",
         WriteMode::Write,
         2,
         0,
         true,
         {kSettingsGoesOnText, kSettingsStopsText}},
        {"two stop a Total Clear too",
         WriteMode::TotalClear,
         2,
         0,
         true,
         {kSettingsGoesOnText, kSettingsStopsText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferFixture f("R");
        ASSERT_TRUE(f.Read());
        f.bank.slots[0][24] = 140;
        const std::vector<uint8_t> before = f.Area();
        StepInterrupts source(f.board, c.atStep, c.atLeave);
        std::vector<std::string> said;
        // The guard works on source and said by reference, so both are declared before it and
        // outlive it.
        UploadInterrupts guard(
            source, f.s.clock, [&said](const std::string& line) { said.push_back(line); },
            kSettingsInterruptTexts);
        TransferContext context = f.Context();
        context.guard = &guard;
        context.verifyWrites = true;

        // A stopped run still counts as Ran; only the outcome, preset to Ok, tells that it failed.
        StatusCode outcome = StatusCode::Ok;
        ASSERT_EQ(WriteOrClear(context, c.mode, &outcome), WriteRun::Ran);

        EXPECT_EQ(source.catches, 1);
        EXPECT_EQ(source.releases, 1);
        EXPECT_TRUE(source.updateModeAtCatch);
        EXPECT_EQ(source.erasesAtCatch, 0u);
        EXPECT_FALSE(source.updateModeAtRelease);
        EXPECT_FALSE(f.board.UpdateMode());
        EXPECT_EQ(guard.Stopped(), c.stopped);
        EXPECT_EQ(said, c.said);
        const std::vector<uint8_t> area = f.Area();
        if (c.stopped) {
            // Erased, nothing written, and the user told so with the way back.
            EXPECT_EQ(outcome, StatusCode::Failed);
            EXPECT_TRUE(std::all_of(area.begin(), area.end(), [](uint8_t b) { return b == 0xFF; }));
            EXPECT_TRUE(NoWriteSent(f.board));
            const std::vector<std::string> texts = f.prompts.Texts();
            ASSERT_FALSE(texts.empty());
            EXPECT_NE(texts.back().find(kStoppedAfterEraseText), std::string::npos);
            EXPECT_NE(texts.back().find(kStoppedLeftUpdateModeText), std::string::npos);
        } else {
            EXPECT_EQ(outcome, StatusCode::Ok);
            EXPECT_EQ(f.statusTexts.back(), "OK");
            // The edited value 140 must have changed the area, so an "OK" without a write would
            // show here.
            EXPECT_NE(area, before);
        }
    }
}

}  // namespace
}  // namespace zelvo
