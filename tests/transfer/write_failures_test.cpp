#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devicelink/protocol.h"
#include "firmware/way_back.h"
#include "platform/byte_order.h"
#include "transfer/transfer_fixture.h"

namespace zelvo {
namespace {

using test::TransferFixture;

constexpr const char* kBackupName = "R0000000000001/20261216T101500Z-write";

// The fixture's context with the program's checks on, and a backup hook that names a backup as
// the real one does.
TransferContext CheckedContext(TransferFixture& f) {
    TransferContext context = f.Context();
    context.verifyWrites = true;
    context.backupArea = [&f](WriteMode, std::span<const uint8_t>) {
        f.s.link.SetLastBackup(kBackupName);
        return true;
    };
    return context;
}

void Edit(ProfileBank& bank) {
    bank.slots[0][24] = 140;
    bank.slots[0][26] = 200;
}

// Opens of the device a whole good write makes on this board type, counted on a twin.
uint32_t OpensOfAGoodWrite(const char* preset) {
    TransferFixture twin(preset);
    EXPECT_TRUE(twin.Read());
    Edit(twin.bank);
    uint32_t opens = 0;
    twin.board.GetFaults().refuseOpen = [&opens](uint32_t) {
        ++opens;
        return false;
    };
    TransferContext context = twin.Context();
    EXPECT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
    EXPECT_EQ(twin.statusTexts.back(), "OK");
    return opens;
}

// A step of the write that the board does not take. Without the read-back the write's last two
// opens are the leave of update mode and the restart.
enum class Refused { Preparation, Leave, Restart };

TEST(WriteFailures, EveryRefusedStepFailsAndSaysWhereTheBoardIs) {
    struct Case {
        const char* preset;
        Refused step;
        const char* status;
        const char* text;
        bool areaChanged;
        bool inUpdateMode;
    };
    const Case cases[] = {
        {"R", Refused::Preparation, "USB I/O Error", kNotInUpdateModeText, false, false},
        {"U", Refused::Preparation, "USB I/O Error", kNotInUpdateModeText, false, false},
        {"R", Refused::Leave, "Failed", kStillInUpdateModeText, true, true},
        {"U", Refused::Leave, "Failed", kStillInUpdateModeText, true, true},
        {"B", Refused::Leave, "Failed", kStillInUpdateModeText, true, true},
        {"R", Refused::Restart, "Failed", kNotRestartedText, true, false},
        {"U", Refused::Restart, "Failed", kNotRestartedText, true, false},
    };
    for (const Case& c : cases) {
        const uint32_t total = OpensOfAGoodWrite(c.preset);
        TransferFixture f(c.preset);
        ASSERT_TRUE(f.Read());
        Edit(f.bank);
        const std::vector<uint8_t> before = f.Area();
        // Preparation: the open right after the area read.
        const uint32_t refused = c.step == Refused::Preparation ? 2
                                 : c.step == Refused::Leave     ? total - 1
                                                                : total;
        uint32_t opens = 0;
        f.board.GetFaults().refuseOpen = [&opens, refused](uint32_t) { return ++opens == refused; };
        f.statusTexts.clear();
        TransferContext context = f.Context();
        context.backupArea = CheckedContext(f).backupArea;
        EXPECT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
        const std::string where = std::string(c.preset) + " open " + std::to_string(refused);
        EXPECT_EQ(f.statusTexts.back(), c.status) << where;
        ASSERT_FALSE(f.prompts.History().empty());
        const ScriptedPrompts::Asked& notice = f.prompts.History().back();
        EXPECT_EQ(notice.caption, "Write Error") << where;
        EXPECT_EQ(notice.text.rfind(c.text, 0), 0u) << where << ": " << notice.text;
        // A board that may have changed is pointed at the backup; an untouched one is not.
        EXPECT_EQ(notice.text.find(std::string("saved in the backup ") + kBackupName) !=
                      std::string::npos,
                  c.areaChanged)
            << where;
        EXPECT_EQ(f.Area() != before, c.areaChanged) << where;
        EXPECT_EQ(f.board.UpdateMode(), c.inUpdateMode) << where;
        if (!c.areaChanged) {
            EXPECT_EQ(f.board.MemoryReports(MEM_ERASE | 1).size(), 0u) << where;
        }
    }
}

TEST(WriteFailures, AWriteCutShortNamesTheBackup) {
    TransferFixture f("R");
    ASSERT_TRUE(f.Read());
    Edit(f.bank);
    // Area read, preparation, four erases, then half the groups.
    f.board.GetFaults().unplugAfterReports = 18 + 1 + 4 + 9 * 16;
    TransferContext context = CheckedContext(f);
    EXPECT_TRUE(WriteSettingsToBoard(context, WriteMode::Write));
    EXPECT_EQ(f.statusTexts.back(), "USB I/O Error");
    const std::string& text = f.prompts.History().back().text;
    EXPECT_EQ(text.rfind(std::string(kWriteFailedText) + "\n\n" + kPartlyWrittenText, 0), 0u)
        << text;
    EXPECT_NE(text.find(WayBackText(kBackupName, Face::Window)), std::string::npos) << text;
}

// A board that drops out of its update mode right after the switch ignores the erase without a
// word: only the read-back shows that the Total Clear did not happen, and the read that follows
// does not turn the failure into "OK".
TEST(WriteFailures, TotalClearThatErasedNothingFails) {
    for (const char* preset : {"R", "U"}) {
        TransferFixture f(preset);
        ASSERT_TRUE(f.Read());
        Edit(f.bank);
        ASSERT_TRUE(f.Write());
        // The board is back from the write's restart.
        f.s.clock.Advance(3000);
        const std::vector<uint8_t> before = f.Area();
        // The first report after the one that switched the board into its update mode finds it
        // out of it again.
        bool dropped = false;
        const uint32_t from = f.board.ReportsReceived() + 1;
        for (uint32_t n = from; n < from + 400; ++n) {
            f.board.HoldBeforeReport(n, [&f, &dropped] {
                if (!dropped && f.board.UpdateMode()) {
                    f.board.SetUpdateMode(false);
                    dropped = true;
                }
            });
        }
        f.statusTexts.clear();
        TransferContext context = CheckedContext(f);
        EXPECT_TRUE(TotalClearAndReread(context)) << preset;
        EXPECT_TRUE(dropped) << preset;
        EXPECT_EQ(f.Area(), before) << preset;
        EXPECT_GT(f.board.IgnoredFlashOperations(), 0u) << preset;
        const ScriptedPrompts::Asked& notice = f.prompts.History().back();
        EXPECT_EQ(notice.caption, "Verify Error") << preset;
        EXPECT_EQ(notice.text.rfind("The board's settings area is not erased after the Total "
                                    "Clear,\nfirst at offset 0x0 ",
                                    0),
                  0u)
            << notice.text;
        EXPECT_NE(notice.text.find(WayBackText(kBackupName, Face::Window)), std::string::npos);
        // The read after the clear ran, and the status is the clear's again.
        EXPECT_NE(std::find(f.statusTexts.begin(), f.statusTexts.end(), "Reading profiles..."),
                  f.statusTexts.end())
            << preset;
        EXPECT_EQ(f.statusTexts.back(), "Failed") << preset;
        EXPECT_TRUE(f.window.HasError(kStatusLineId));
    }
}

TEST(WriteFailures, CheckedTotalClearThatErasedEndsOk) {
    TransferFixture f("R");
    ASSERT_TRUE(f.Read());
    TransferContext context = CheckedContext(f);
    EXPECT_TRUE(TotalClearAndReread(context));
    EXPECT_EQ(f.Area(), std::vector<uint8_t>(f.Area().size(), 0xFF));
    EXPECT_EQ(f.statusTexts.back(), "OK");
    EXPECT_FALSE(f.window.HasError(kStatusLineId));
}

// An area whose first word is erased is written as it is, not as an erased area: what is checked
// is what was asked for.
TEST(WriteFailures, AreaWithErasedFirstWordIsWrittenAsItIs) {
    for (const char* preset : {"R", "U"}) {
        TransferFixture f(preset);
        ASSERT_TRUE(f.Read());
        std::vector<uint8_t> area = f.Area();
        PutLe16(area, 0, 0xFFFF);
        area[100] = 0x5A;
        f.statusTexts.clear();
        TransferContext context = CheckedContext(f);
        EXPECT_EQ(WriteSettingsArea(context, area), StatusCode::Ok) << preset;
        EXPECT_EQ(f.Area(), area) << preset;
        EXPECT_EQ(f.statusTexts.back(), "OK") << preset;
    }
}

}  // namespace
}  // namespace zelvo

namespace zelvo {
namespace {

// A write that cannot place the sets (an R board's area with no head, as a Total Clear leaves
// it) is refused before anything could change: no backup is taken for it either.
TEST(WriteFailures, AWriteRefusedBeforeTheEraseTakesNoBackup) {
    TransferFixture f("R");
    ASSERT_TRUE(f.Read());
    f.PokeArea(std::vector<uint8_t>(f.Area().size(), 0xFF));
    int backups = 0;
    TransferContext context = f.Context();
    context.backupArea = [&backups](WriteMode, std::span<const uint8_t>) {
        ++backups;
        return true;
    };
    EXPECT_EQ(WriteOrClear(context, WriteMode::Write), WriteRun::Stopped);
    EXPECT_EQ(f.statusTexts.back(), "Failed");
    EXPECT_EQ(backups, 0);
    EXPECT_TRUE(f.board.MemoryReports(MEM_ERASE | 1).empty());
}

}  // namespace
}  // namespace zelvo
