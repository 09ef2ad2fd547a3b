#include "firmware/upload_interrupts.h"
#include "firmware/upgrade_dispatchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "firmware/markers.h"
#include "firmware/upgrade_request.h"
#include "firmware/upload_engine.h"
#include "upgrade_test_support.h"

namespace zelvo {
namespace {

using Verdict = UploadInterruptPolicy::Verdict;

TEST(UploadInterruptPolicy, ASecondRequestWithinFiveSecondsStops) {
    struct Case {
        const char* name;
        std::vector<uint32_t> atMs;
        std::vector<Verdict> verdicts;
    };
    const Case cases[] = {
        {"one request", {1000}, {Verdict::GoOn}},
        {"second just inside", {1000, 5999}, {Verdict::GoOn, Verdict::Stop}},
        {"second at once", {1000, 1000}, {Verdict::GoOn, Verdict::Stop}},
        {"second too late is a first again",
         {1000, 6000, 10999},
         {Verdict::GoOn, Verdict::GoOn, Verdict::Stop}},
        {"stopped stays stopped", {0, 10, 60000}, {Verdict::GoOn, Verdict::Stop, Verdict::Stop}},
        {"across the wrap of the millisecond counter",
         {0xFFFFF000u, 0x00000300u},
         {Verdict::GoOn, Verdict::Stop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadInterruptPolicy policy;
        std::vector<Verdict> verdicts;
        for (const uint32_t at : c.atMs) {
            verdicts.push_back(policy.OnRequest(at));
        }
        EXPECT_EQ(verdicts, c.verdicts);
        EXPECT_EQ(policy.Stopped(), c.verdicts.back() == Verdict::Stop);
    }
}

// Interrupt requests handed out from a script: before the Nth time they are taken (once before
// every chunk, once more as the upload ends) the clock moves on and the requests arrive. Records
// what the board had seen when they were caught and released.
class ScriptedInterrupts : public InterruptSource {
  public:
    struct Arrival {
        int take;
        uint32_t count;
        uint32_t afterMs;
    };
    ScriptedInterrupts(sim::Board& board, VirtualClock& clock, std::vector<Arrival> arrivals)
        : board_(board), clock_(clock), arrivals_(std::move(arrivals)) {}
    void Catch() override {
        catching_ = true;
        ++catches;
        controlWordAtCatch = board_.LastControlWord().value_or(0);
        erasesAtCatch = board_.MemoryReports(MEM_ERASE | 1).size();
        updateModeAtCatch = board_.UpdateMode();
    }
    void Release() override {
        catching_ = false;
        ++releases;
        restartsAtRelease = board_.RestartCount();
        controlWordAtRelease = board_.LastControlWord().value_or(0);
    }
    uint32_t Take() override {
        EXPECT_TRUE(catching_);
        ++takes_;
        uint32_t count = 0;
        for (const Arrival& arrival : arrivals_) {
            if (arrival.take == takes_) {
                clock_.Advance(arrival.afterMs);
                count += arrival.count;
            }
        }
        return count;
    }

    int catches = 0;
    int releases = 0;
    uint32_t controlWordAtCatch = 0;
    size_t erasesAtCatch = 0;
    bool updateModeAtCatch = false;
    uint32_t controlWordAtRelease = 0;
    uint32_t restartsAtRelease = 0;

  private:
    sim::Board& board_;
    VirtualClock& clock_;
    std::vector<Arrival> arrivals_;
    bool catching_ = false;
    int takes_ = 0;
};

constexpr uint32_t kApplicationEnd = 0x80038000;

// An R application of 0x418 bytes: five chunks of 256.
FirmwareImage RApplication() {
    return test::MakeImage(0x40000, 0x7418, {{0x7014, VERSION_MARK}, {0x7414, APP_END_MARK}});
}

TEST(UploadInterrupts, OneRequestWarnsTwoStopAfterTheChunkAndTheBoardStillLeavesProgramming) {
    struct Case {
        const char* name;
        std::vector<ScriptedInterrupts::Arrival> arrivals;
        std::vector<std::string> said;
        size_t chunksWritten;
    };
    const Case cases[] = {
        {"one request", {{2, 1, 0}}, {kUploadGoesOnText}, 5},
        {"two within five seconds",
         {{2, 1, 0}, {3, 1, 4000}},
         {kUploadGoesOnText, kUploadStopsText},
         2},
        {"two in one chunk", {{2, 2, 0}}, {kUploadGoesOnText, kUploadStopsText}, 1},
        {"two six seconds apart",
         {{2, 1, 0}, {3, 1, 6000}},
         {kUploadGoesOnText, kUploadGoesOnText},
         5},
        {"one after the last chunk", {{6, 1, 0}}, {kUploadTooLateText}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UpgradeRig rig("R");
        ScriptedInterrupts source(rig.board, rig.clock, c.arrivals);
        std::vector<std::string> said;
        UploadInterrupts interrupts(source, rig.clock,
                                    [&said](const std::string& line) { said.push_back(line); });
        rig.context.uploadGuard = &interrupts;
        FirmwareImage image = RApplication();
        const bool stopped = c.chunksWritten < 5;

        EXPECT_EQ(UploadApplication(rig.context, "", image, UPG_RESTART), !stopped);
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(interrupts.Stopped(), stopped);
        // The application's chunks; the checksum store commits to the settings area above.
        const std::vector<uint32_t> commits = rig.Addresses(MEM_COMMIT);
        EXPECT_EQ(std::count_if(commits.begin(), commits.end(),
                                [](uint32_t address) { return address < kApplicationEnd; }),
                  static_cast<std::ptrdiff_t>(c.chunksWritten));
        // Caught once the board was programming, released once it had left and restarted.
        EXPECT_EQ(source.catches, 1);
        EXPECT_EQ(source.releases, 1);
        EXPECT_EQ(source.controlWordAtCatch, kControlProgramming);
        EXPECT_EQ(source.controlWordAtRelease, kControlLeaveUpdateMode);
        EXPECT_EQ(source.restartsAtRelease, 1u);
        // A stopped upload stores no checksum: the loader keeps the half-written application
        // from running.
        EXPECT_EQ(rig.board.MemoryReports(MEM_READ).empty(), stopped);
        EXPECT_EQ(rig.board.GetBootloader().ApplicationRuns(), !stopped);

        if (stopped) {
            // Further uploads of the same command stop before their first chunk.
            rig.board.ClearRecords();
            FirmwareImage again = RApplication();
            EXPECT_FALSE(UploadApplication(rig.context, "", again, 0));
            EXPECT_TRUE(rig.board.MemoryReports(MEM_COMMIT | 1).empty());
            EXPECT_EQ(rig.board.LastControlWord(), kControlLeaveUpdateMode);
        }
    }
}

// A family U upload erases the page 0x5800 before its first chunk: from that erase on a stop
// would leave the board without a working application, so the requests are held from before it.
TEST(UploadInterrupts, FamilyUHoldsThemFromItsFirstErase) {
    test::UpgradeRig rig("U");
    ScriptedInterrupts source(rig.board, rig.clock, {});
    UploadInterrupts interrupts(source, rig.clock, [](const std::string&) {});
    rig.context.uploadGuard = &interrupts;
    FirmwareImage image = *LoadUploadImage(rig.context, rig.link.Identity());

    EXPECT_TRUE(UploadApplication(rig.context, "", image, UPG_RESTART));
    EXPECT_EQ(source.catches, 1);
    EXPECT_EQ(source.releases, 1);
    EXPECT_TRUE(source.updateModeAtCatch);
    EXPECT_EQ(source.erasesAtCatch, 0u);
    const std::vector<uint32_t> erases = rig.Addresses(MEM_ERASE);
    ASSERT_FALSE(erases.empty());
    EXPECT_EQ(erases.front(), 0x5800u);
}

}  // namespace
}  // namespace zelvo
