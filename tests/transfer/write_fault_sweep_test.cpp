// The settings write and the Total Clear under every kind of fault the simulated board can show,
// at many points of the operation: whatever happens, "OK" comes only with a board that holds what
// the operation meant to leave there.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "transfer/transfer_fixture.h"

namespace zelvo {
namespace {

using test::TransferFixture;

struct Outcome {
    std::string status;
    bool held = false;  // the board holds what the operation meant
};

// Reports one good run of the operation takes on a twin board.
uint32_t ReportsOfAGoodRun(const char* preset, WriteMode mode,
                           const std::function<Outcome(TransferFixture&, WriteMode)>& run) {
    TransferFixture twin(preset);
    EXPECT_TRUE(twin.Read());
    twin.s.clock.Advance(3000);
    const uint32_t before = twin.board.ReportsReceived();
    const Outcome good = run(twin, mode);
    EXPECT_EQ(good.status, "OK");
    EXPECT_TRUE(good.held);
    return twin.board.ReportsReceived() - before;
}

// The write of edited sets, or the Total Clear, with the window's checks on; what the board holds
// is compared with what the same operation leaves on a board without faults.
Outcome RunChecked(TransferFixture& f, WriteMode mode) {
    f.bank.slots[0][24] = 140;
    f.bank.slots[0][26] = 200;
    TransferFixture twin(f.board.Preset());
    EXPECT_TRUE(twin.Read());
    twin.bank = f.bank;
    TransferContext twinContext = twin.Context();
    EXPECT_TRUE(WriteSettingsToBoard(twinContext, mode));
    const std::vector<uint8_t> meant = twin.Area();

    TransferContext context = f.Context();
    context.verifyWrites = true;
    if (mode == WriteMode::TotalClear) {
        TotalClearAndReread(context);
    } else {
        WriteSettingsToBoard(context, mode);
    }
    return {f.window.GetText(kStatusLineId), f.Area() == meant};
}

struct Fault {
    std::string name;
    std::function<void(sim::Faults&)> arm;
};

// Unplugging after report N for N spread over the whole run, a dropped piece and a refused commit
// at a few places, a refused open at a few places.
std::vector<Fault> FaultsOver(uint32_t reports) {
    std::vector<Fault> faults;
    constexpr uint32_t kPoints = 24;
    for (uint32_t i = 0; i <= kPoints; ++i) {
        const auto n = static_cast<int32_t>(1 + (reports - 1) * i / kPoints);
        faults.push_back({"unplug after report " + std::to_string(n),
                          [n](sim::Faults& f) { f.unplugAfterReports = n; }});
    }
    for (const uint32_t n : {1u, 2u, 7u, 40u}) {
        faults.push_back({"dropped write " + std::to_string(n),
                          [n](sim::Faults& f) { f.droppedWriteReport = n; }});
    }
    faults.push_back({"refused commit", [](sim::Faults& f) { f.refusedCommits = 1; }});
    for (const uint32_t n : {1u, 2u, 3u, 5u}) {
        faults.push_back({"refused open " + std::to_string(n), [n](sim::Faults& f) {
                              auto opens = std::make_shared<uint32_t>(0);
                              f.refuseOpen = [opens, n](uint32_t) { return ++*opens == n; };
                          }});
    }
    return faults;
}

TEST(WriteFaultSweep, OkOnlyWhenTheBoardHoldsWhatWasMeant) {
    for (const char* preset : {"R", "U", "B"}) {
        for (const WriteMode mode : {WriteMode::Write, WriteMode::TotalClear}) {
            const uint32_t reports = ReportsOfAGoodRun(preset, mode, RunChecked);
            int failed = 0;
            for (const Fault& fault : FaultsOver(reports)) {
                const std::string where = std::string(preset) +
                                          (mode == WriteMode::Write ? " write, " : " clear, ") +
                                          fault.name;
                TransferFixture f(preset);
                ASSERT_TRUE(f.Read()) << where;
                f.s.clock.Advance(3000);
                fault.arm(f.board.GetFaults());
                const Outcome outcome = RunChecked(f, mode);
                if (outcome.status == "OK") {
                    EXPECT_TRUE(outcome.held) << where;
                } else {
                    ++failed;
                    EXPECT_TRUE(f.window.HasError(kStatusLineId)) << where;
                }
            }
            // The faults do reach the operation: most of them make it fail.
            EXPECT_GT(failed, 20) << preset;
        }
    }
}

}  // namespace
}  // namespace zelvo
