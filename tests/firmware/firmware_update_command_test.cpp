/*
 * Runs the whole firmware update command against a simulated board and checks what the user is
 * asked, what reaches the flash and what the window shows. UpgradeRig ties together the link, the
 * board, the scripted prompts, the events and the resources. A test prepares the board and the
 * answers first, calls FirmwareUpdateCommand once per rig, then looks at the prompt history, the
 * recorded reports and the flash. A question without a prepared answer counts as a no, so the
 * tests that expect a declined update queue nothing.
 */
#include "firmware/firmware_update_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "firmware/board_family.h"
#include "firmware/board_version.h"
#include "firmware/device_version.h"
#include "firmware/image_version.h"
#include "firmware/markers.h"
#include "firmware/sample_images.h"
#include "firmware/serial_code.h"
#include "firmware/version_block.h"
#include "form/status_line.h"
#include "form/templates.h"
#include "upgrade_test_support.h"

namespace zelvo {
namespace {

using Kind = ScriptedPrompts::Kind;
using test::UpgradeRig;

constexpr const char* kOldFirmware =
    "Old firmware detected!\n\nWould you like to perform an upgrade?";
constexpr const char* kSure = "Are you sure?";
constexpr const char* kBootloaderQuestion =
    "Old bootloader code detected!\n\nAre you ready to update?";

// Reads the version from flash over the link, apart from what the command reported, so a test can
// see what the board holds now.
std::optional<FirmwareVersion> BoardVersion(UpgradeRig& rig) {
    return ReadBoardVersion(rig.link.Identity(),
                            [&rig](uint32_t address, size_t count, uint8_t* dest) {
                                return rig.link.USBFlashRead(address, std::span(dest, count));
                            });
}

// A version block as a board of family R keeps it, at `address`.
void PokeVersion(sim::Board& board, uint32_t address, uint16_t versionWord, uint16_t build) {
    std::vector<uint8_t> block(8);
    PutLe16(block, 0, VERSION_MARK);
    PutLe16(block, 2, VERSION_MARK);
    PutLe16(block, 4, versionWord);
    PutLe16(block, 6, build);
    ASSERT_TRUE(board.GetMemory().PokeFlash(address, block));
}

// Copies the preset so that the shared one keeps its own serial number. The name must be a known
// preset, since the result of the lookup is dereferenced.
sim::BoardPreset PresetWithSerial(const char* preset, const std::string& serial) {
    sim::BoardPreset copy = *sim::FindBoardPreset(preset);
    copy.serial = serial;
    return copy;
}

// The low bytes of InfoBlock characters 0..9 as the board's flash holds them.
std::string BoardInfoChars(const UpgradeRig& rig, uint32_t infoAddress) {
    // Each of the ten character offsets has to lie inside these 40 bytes, as the loop does not
    // check.
    const std::vector<uint8_t> bytes = rig.Flash(infoAddress, 40);
    std::string text;
    for (size_t i = 0; i < 10; ++i) {
        text += static_cast<char>(bytes[InfoBlock::CharOffset(i)]);
    }
    return text;
}

// What was asked, in a form that compares.
using Entry = std::tuple<Kind, std::string, std::string>;
// A braced list cannot stand as an argument of EXPECT_EQ on its own; this gives it a type.
std::vector<Entry> Asked(std::initializer_list<Entry> asked) {
    return asked;
}
// What was asked, the update question without the versions it ends with (their own test below
// looks at them).
std::vector<Entry> History(const ScriptedPrompts& prompts) {
    std::vector<Entry> entries;
    for (const ScriptedPrompts::Asked& asked : prompts.History()) {
        std::string text = asked.text;
        // Only the update question carries versions. If the marker is not there, find gives npos
        // and substr keeps the whole text.
        if (asked.caption == "Firmware Upgrade" && asked.kind == Kind::Question) {
            text = text.substr(0, text.find("\n\nBoard "));
        }
        entries.emplace_back(asked.kind, text, asked.caption);
    }
    return entries;
}

class UpdateCommand : public ::testing::Test {
  protected:
    // A skip in SetUp also keeps the test body from running.
    void SetUp() override {
        if (!EmbeddedFirmwareIsSample()) {
            GTEST_SKIP() << "the expectations follow the sample images";
        }
    }
};

TEST_F(UpdateCommand, OlderFirmwareIsUpgradedAndTheNewVersionShown) {
    UpgradeRig rig("R");
    // Word 0x0005 with build 1 reads as older than the sample's 2.7.40, so the question is the one
    // for old firmware.
    PokeVersion(rig.board, 0x80007000, 0x0005, 1);
    // The poll timer is running beforehand, so the test can see that the command stops it and
    // posts the restart command instead of starting it again itself.
    rig.events.StartTimer(kPollTimerId, 1);
    rig.prompts.QueueAnswer(true);
    std::optional<FirmwareVersion> shown;
    rig.context.showFirmwareVersion = [&] {
        // Called by the command; the version read at that moment has to be the new one already,
        // which shows that the call comes after the flashing.
        shown = BoardVersion(rig);
        ShowFirmwareVersion(rig.link, rig.mainWindow);
    };

    EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Succeeded);
    EXPECT_EQ(History(rig.prompts), Asked({{Kind::Question, kOldFirmware, "Firmware Upgrade"}}));
    EXPECT_FALSE(rig.events.IsTimerRunning(kPollTimerId));
    EXPECT_EQ(rig.events.PostedCommands(), std::vector<uint32_t>{kRestartPollCommandId});
    EXPECT_EQ(rig.mainWindow.GetText(kStatusLineId), "OK");
    EXPECT_FALSE(rig.mainWindow.HasError(kStatusLineId));
    // The board runs the image's 2.7.40 (generation from its own serial number).
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, (FirmwareVersion{1, 2, 7, 40}));
    EXPECT_EQ(rig.mainWindow.GetText(kFirmwareVersionTextId), "Firmware version: 2.7.40");
    EXPECT_TRUE(rig.board.GetBootloader().ApplicationRuns());
}

TEST_F(UpdateCommand, EveryFamilyRunsItsOwnImage) {
    struct Case {
        const char* preset;
        // Where the image itself keeps its version block. It is not at the very start of the
        // application but 0x10 bytes after 0x2000, or 0x14 bytes after 0x7000 or 0x80007000.
        uint32_t versionAddress;
        uint16_t build;
    };
    for (const Case& c :
         {Case{"U", 0x2010, 20}, Case{"B", 0x2010, 21}, Case{"I", 0x2010, 21},
          Case{"C", 0x80007014, 40}, Case{"V", 0x7014, 12}, Case{"A", 0x7014, 12}}) {
        SCOPED_TRACE(c.preset);
        UpgradeRig rig(c.preset);
        const uint32_t settings = rig.board.GetMemory().Map().settingsAddress;
        if (c.preset[0] == 'V' || c.preset[0] == 'A') {
            // A board that has its settings, with the checksum block among them.
            ASSERT_TRUE(rig.board.GetMemory().PokeFlash(settings, test::Chain({{1, 1}, {2, 0}})));
        }
        rig.prompts.QueueAnswer(true);
        EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Succeeded);
        // Boards of families R and U come from the factory with older firmware; the version of a
        // family L board is unreadable, so its question is the careful one.
        const bool familyL = BoardFamilyOf(rig.link.Identity()) == BoardFamily::L;
        EXPECT_EQ(History(rig.prompts),
                  Asked({{Kind::Question, familyL ? kSure : kOldFirmware, "Firmware Upgrade"}}));
        EXPECT_EQ(rig.mainWindow.GetText(kStatusLineId), "OK");
        EXPECT_TRUE(rig.board.GetBootloader().ApplicationRuns());
        // The raw block is checked for every preset here, as it is the only look at the new
        // version for family L, which cannot be read back.
        const std::vector<uint8_t> block = rig.Flash(c.versionAddress, 8);
        EXPECT_EQ(GetLe16(block, 0), VERSION_MARK);
        EXPECT_EQ(GetLe16(block, 6), c.build);
        if (BoardFamilyOf(rig.link.Identity()) != BoardFamily::L) {
            const std::optional<FirmwareVersion> version = BoardVersion(rig);
            ASSERT_TRUE(version);
            EXPECT_EQ(version->build, c.build);
        }
    }
}

TEST_F(UpdateCommand, GenerationAboveTheImagesOnlyApologises) {
    // Character 12 '9': generation 9, above the images' 7.
    UpgradeRig rig(PresetWithSerial("R", "RZV0000010019A1"));
    PokeVersion(rig.board, 0x80007000, 0x0005, 1);
    rig.events.StartTimer(kPollTimerId, 1);
    // A yes is ready for any question, so the outcome comes from the generation and not from a
    // declined prompt.
    rig.prompts.SetDefaultAnswer(true);
    EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::NotSupported);
    EXPECT_EQ(History(rig.prompts),
              Asked({{Kind::Notice,
                      "Sorry, firmware upgrade\nis not supported by current software.\n\nUse "
                      "newer software version.",
                      "Firmware Upgrade"}}));
    // Equal counts mean that nothing but memory reads went to the board: no erase and no write.
    EXPECT_EQ(rig.board.Reports().size(), rig.board.MemoryReports(MEM_READ).size());
    EXPECT_TRUE(rig.events.IsTimerRunning(kPollTimerId));
    EXPECT_TRUE(rig.events.PostedCommands().empty());
    EXPECT_EQ(rig.versionShown, 0);
}

TEST_F(UpdateCommand, EqualVersionAsksWhetherTheUserIsSure) {
    UpgradeRig rig("R");
    PokeVersion(rig.board, 0x80007000, 0x0007, 40);
    rig.events.StartTimer(kPollTimerId, 1);
    // No answer is queued, so the question is declined and the poll timer must be left running.
    EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Declined);
    EXPECT_EQ(History(rig.prompts), Asked({{Kind::Question, kSure, "Firmware Upgrade"}}));
    EXPECT_EQ(rig.board.Reports().size(), rig.board.MemoryReports(MEM_READ).size());
    EXPECT_TRUE(rig.events.IsTimerRunning(kPollTimerId));
}

// Both versions as the board reads a version: a family U board takes the image's version word
// (0x0100, "1.0.20" in the image's own notation) whole as its minor number.
TEST_F(UpdateCommand, TheQuestionNamesBothVersionsInTheBoardsNotation) {
    if (!EmbeddedFirmwareIsSample()) {
        GTEST_SKIP() << "the versions follow the sample images";
    }
    struct Case {
        const char* what;
        const char* preset;
        uint32_t versionAt;  // where to put `versionWord` and `build`; 0: the factory's
        uint16_t versionWord, build;
        const char* expected;
    };
    // Taken whole as the minor number, 0x0100 is 256 and 0x0102 is 258. 1.258.3 counts as newer
    // than 1.256.20 although its build is lower, because the minor number weighs more than the
    // build.
    const Case cases[] = {
        {"U, factory firmware", "U", 0, 0, 0,
         "Old firmware detected!\n\nWould you like to perform an upgrade?\n\nBoard 1.0.9, new "
         "1.256.20"},
        {"U, runs the image", "U", 0x2010, 0x0100, 20,
         "Are you sure?\n\nBoard 1.256.20, new 1.256.20\nThe board already runs this firmware. "
         "Update again?"},
        {"U, runs a newer one", "U", 0x2010, 0x0102, 3,
         "Are you sure?\n\nBoard 1.258.3, new 1.256.20\nThe board runs newer firmware than this "
         "program's. Install the older one?"},
        {"B, hardware digit 2", "B", 0x2010, 0x0100, 21,
         "Are you sure?\n\nBoard 1.256.21, new 1.256.21\nThe board already runs this firmware. "
         "Update again?"},
        {"R, runs the image", "R", 0x80007000, 0x0007, 40,
         "Are you sure?\n\nBoard 2.7.40, new 2.7.40\nThe board already runs this firmware. "
         "Update again?"},
        // The board's version is never read: the image keeps its own numbers.
        {"A", "A", 0, 0, 0, "Are you sure?\n\nBoard ?, new 2.3.12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpgradeRig rig(c.preset);
        if (c.versionAt != 0) {
            PokeVersion(rig.board, c.versionAt, c.versionWord, c.build);
        }
        // The question is declined, so the texts can be checked without an update taking place.
        EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Declined);
        ASSERT_EQ(rig.prompts.History().size(), 1u);
        // Taken from rig.prompts and not through History(), which would cut the versions off.
        EXPECT_EQ(rig.prompts.History()[0].text, c.expected);
    }
}

TEST_F(UpdateCommand, FamilyUResourceByTypeAndAbsentImagesFail) {
    struct Case {
        const char* preset;
        // The one image in the resources. A U board takes kFirmwareResourceU and a B board
        // kFirmwareResourceBI; an image meant for other boards is not used in place of the missing
        // one.
        uint16_t carried;
        bool ok;
    };
    const Case cases[] = {
        {"U", kFirmwareResourceU, true},   {"B", kFirmwareResourceU, false},
        {"I", kFirmwareResourceU, false},  {"B", kFirmwareResourceBI, true},
        {"U", kFirmwareResourceBI, false}, {"V", kFirmwareResourceR, false},
        {"R", kFirmwareResourceL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " " + std::to_string(c.carried));
        UpgradeRig rig(c.preset);
        rig.resources.Add(c.carried, ResourceType::Data,
                          *rig.embedded.Find(c.carried, ResourceType::Data));
        rig.UseResources();
        rig.prompts.QueueAnswer(true);
        EXPECT_EQ(FirmwareUpdateCommand(rig.context),
                  c.ok ? FirmwareUpdateOutcome::Succeeded : FirmwareUpdateOutcome::Failed);
        EXPECT_EQ(rig.mainWindow.GetText(kStatusLineId), c.ok ? "OK" : "Failed");
        EXPECT_EQ(rig.mainWindow.HasError(kStatusLineId), !c.ok);
        // "Are you sure?", and for a failed update the message that says what the board does.
        EXPECT_EQ(rig.prompts.History().size(), c.ok ? 1u : 2u);
        // A missing image ends the update before any commit report, yet the restart of the polling
        // is still posted, just as after success.
        EXPECT_EQ(rig.board.MemoryReports(MEM_COMMIT | 1).empty(), !c.ok);
        EXPECT_EQ(rig.events.PostedCommands(), std::vector<uint32_t>{kRestartPollCommandId});
    }
}

TEST_F(UpdateCommand, FactoryOptionOnRWritesSerial77) {
    UpgradeRig rig("R");
    // Without a number after it, the option gives serial number 77 on this board.
    rig.context.arguments = "-#";
    rig.prompts.SetDefaultAnswer(true);
    EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Succeeded);
    EXPECT_EQ(History(rig.prompts),
              Asked({{Kind::Question, kOldFirmware, "Firmware Upgrade"},
                     {Kind::Question, "Clear Infoblock?", "Clear"},
                     {Kind::Question, "Delete info block?", "Info"},
                     {Kind::Question, kBootloaderQuestion, "Bootloader Update"}}));
    // The sample's InfoBlock sits 0x100 into the bootloader part, which goes to 0x80038000.
    EXPECT_EQ(BoardInfoChars(rig, 0x80038100), "RZ077-" + std::string(SerialCode(77).data(), 4));
    // The info block pages were erased between the application and the bootloader.
    const std::vector<uint32_t> erases = rig.Addresses(MEM_ERASE);
    // Finds the first erase of 0xE0000; the second info block page, 0xE0400, and then the start of
    // the bootloader part must follow it directly.
    const auto infoPage = std::find(erases.begin(), erases.end(), 0xE0000u);
    ASSERT_NE(infoPage, erases.end());
    EXPECT_EQ(*(infoPage + 1), 0xE0400u);
    EXPECT_EQ(*(infoPage + 2), 0x80038000u);
    // At least one erase comes earlier, that of the application.
    EXPECT_GT(infoPage - erases.begin(), 0);
}

// A family L board with its settings, the application checksum block among them, as its loader
// needs them to start an application.
void WithSettings(UpgradeRig& rig) {
    // Call this before the command: the blocks must already be in flash when the loader decides
    // whether the new application may start. The address comes from the board's own memory map.
    const uint32_t settings = rig.board.GetMemory().Map().settingsAddress;
    ASSERT_TRUE(rig.board.GetMemory().PokeFlash(settings, test::Chain({{1, 1}, {2, 0}})));
}

TEST_F(UpdateCommand, FactoryOptionOnLWritesTheGivenSerial) {
    UpgradeRig rig("V");
    WithSettings(rig);
    // The option is found behind other arguments, and its number replaces the default one.
    rig.context.arguments = "-c x -#123";
    rig.prompts.SetDefaultAnswer(true);
    EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Succeeded);
    EXPECT_EQ(History(rig.prompts),
              Asked({{Kind::Question, kSure, "Firmware Upgrade"},
                     {Kind::Notice, "Ready to clear Infoblock?", "Clear"},
                     {Kind::Question, "Delete info block?", "Info"},
                     {Kind::Question, kBootloaderQuestion, "Bootloader Update"}}));
    // Two letters, three digits, a dash and four characters of the code made from the same number
    // give the ten characters read back.
    EXPECT_EQ(BoardInfoChars(rig, 0x80038100), "VV123-" + std::string(SerialCode(123).data(), 4));
}

TEST_F(UpdateCommand, EveryQuestionBeforeFlashingDefaultsToNo) {
    const struct {
        const char* preset;
        const char* arguments;
        // Counts questions only. V has one fewer than R because its prompt for clearing the
        // Infoblock is a notice, which the loop below passes over.
        size_t questions;
    } flows[] = {
        // "Old firmware detected!", "Clear Infoblock?", "Delete info block?", the bootloader.
        {"R", "-#", 4},
        // "Are you sure?", "Delete info block?", the bootloader.
        {"V", "-c x -#123", 3},
        {"U", "", 1},
    };
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.preset);
        UpgradeRig rig(flow.preset);
        if (BoardFamilyOf(rig.link.Identity()) == BoardFamily::L) {
            WithSettings(rig);
        }
        rig.context.arguments = flow.arguments;
        // Every question is answered yes, so that the whole flow runs and each of its questions
        // turns up in the history.
        rig.prompts.SetDefaultAnswer(true);
        EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Succeeded);
        size_t questions = 0;
        for (const ScriptedPrompts::Asked& asked : rig.prompts.History()) {
            if (asked.kind == Kind::Question) {
                ++questions;
                EXPECT_EQ(asked.questionDefault, QuestionDefault::No) << asked.text;
            }
        }
        EXPECT_EQ(questions, flow.questions);
    }
}

TEST_F(UpdateCommand, WBoardsWithSevenBecomeVBoards) {
    // Character 1 is '7', which makes this W board turn into a V board; both the board type and
    // that character have to read 'V' afterwards.
    UpgradeRig rig(PresetWithSerial("W", "W7V000001008"));
    rig.prompts.SetDefaultAnswer(true);
    EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Succeeded);
    EXPECT_EQ(
        History(rig.prompts),
        Asked({{Kind::Question, kSure, "Firmware Upgrade"},
               {Kind::Question, "Delete info block?", "Info"},
               {Kind::Notice, "Wait until LEDs completes blinking and then click OK", "Upgrade"},
               {Kind::Question, kBootloaderQuestion, "Bootloader Update"}}));
    EXPECT_EQ(rig.link.Identity().BoardType(), 'V');
    EXPECT_EQ(rig.link.Identity().SerialChar(1), 'V');
    // Serial character 4 is not '1': serial number 4.
    EXPECT_EQ(BoardInfoChars(rig, 0x80038100), "VV004-" + std::string(SerialCode(4).data(), 4));
    EXPECT_EQ(rig.board.LastControlWord(), 0x00200002u);
    // Delete (with its restart), application without a restart, bootloader: the erases of the
    // info block pages come first.
    const std::vector<uint32_t> erases = rig.Addresses(MEM_ERASE);
    // The six entries compared next are two info block pages and the first application page,
    // 0x7000, each twice. With fewer erases the iterators would run past the end.
    ASSERT_GE(erases.size(), 6u);
    // Every report goes out twice on this board.
    EXPECT_EQ(std::vector<uint32_t>(erases.begin(), erases.begin() + 6),
              (std::vector<uint32_t>{0xE0000, 0xE0000, 0xE0400, 0xE0400, 0x7000, 0x7000}));
    // 0x7014 is where the family L image has its version block, so the mark there shows that the
    // application was written after the info block was deleted.
    EXPECT_EQ(GetLe16(rig.Flash(0x7014, 2), 0), VERSION_MARK);
}

TEST_F(UpdateCommand, SampleImagesAreNeverWrittenToARealBoard) {
    for (const char* preset : {"R", "U", "V"}) {
        SCOPED_TRACE(preset);
        // With true the board counts as a real one, which is what makes the command refuse.
        UpgradeRig rig(*sim::FindBoardPreset(preset), true);
        rig.prompts.SetDefaultAnswer(true);
        EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::RefusedSampleImages);
        EXPECT_EQ(History(rig.prompts),
                  Asked({{Kind::Notice,
                          "This build carries sample firmware images for simulated boards only; "
                          "it will not write them to a real board.",
                          "Firmware Upgrade"}}));
        // The refusal comes before the first contact: there is no report at all, not even a
        // version read, although every question would get a yes.
        EXPECT_TRUE(rig.board.Reports().empty());
        EXPECT_TRUE(rig.events.PostedCommands().empty());

        // A sample given as a file is recognised by its content.
        UpgradeRig withFile(*sim::FindBoardPreset(preset), true);
        // The plain bytes of the carried sample come back as an image file, so the refusal cannot
        // rest on where the image came from.
        withFile.context.images = FirmwareImageFile(
            *rig.context.images.plain(FirmwareResourceId(withFile.link.Identity())));
        EXPECT_EQ(FirmwareUpdateCommand(withFile.context),
                  FirmwareUpdateOutcome::RefusedSampleImages);
        EXPECT_TRUE(withFile.board.Reports().empty());
    }
}

}  // namespace
}  // namespace zelvo
