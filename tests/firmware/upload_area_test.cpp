/*
 * Checks that an application upload stays inside the board's application area and that a failed
 * step ends the whole update. The first test plans synthetic images around the area's limits and
 * compares the plan's verdict with what the upload does. The others start from the embedded sample
 * images, some edited and turned back into Intel-HEX, and mostly run the complete update command
 * on a simulated board with injected faults. They then read the recorded prompts, reports and
 * failure state to see how far the update went and what the user was told.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "firmware/board_family.h"
#include "firmware/firmware_update_command.h"
#include "firmware/markers.h"
#include "firmware/sample_images.h"
#include "firmware/upgrade_dispatchers.h"
#include "firmware/upload_engine.h"
#include "firmware/upload_layout.h"
#include "upgrade_test_support.h"

namespace zelvo {
namespace {

using test::MakeImage;
using test::Marker;
using test::UpgradeRig;

TEST(UploadArea, WhatTheUploadTouchesMustStayInsideTheApplicationArea) {
    struct Case {
        const char* preset;
        size_t startMarker;
        uint16_t startWord;
        size_t endMarker;
        bool fits;
    };
    // For family U the upload sends 16 bytes beyond the end marker's first word. With the marker
    // at 0x79F0 that is 0x79F0 + 2 + 16 = 0x7A02, just inside the settings page, although the
    // marker itself lies below it. For family R an image part from offset 0 goes to 0x80007000, so
    // a marker at 0x30FF0 ends at 0x80037FF4 and fits, while one at 0x31000 ends at 0x80038004 and
    // does not.
    const Case cases[] = {
        // Family U: the last partial chunk goes whole and its erase page with it; the settings
        // page 0x7A00 and the binding page above it are not the application's.
        {"U", 0x2002, APP_START_MARK, 0x7900, true},
        {"U", 0x2002, APP_START_MARK, 0x79F0, false},
        {"U", 0x2002, APP_START_MARK, 0x7D00, false},
        // A part that starts at 0x1FFE is uploaded from the loader's page 0x1E00.
        {"U", 0x2000, APP_START_MARK, 0x7000, false},
        // Family R: the upgradable part of the loader starts at 0x80038000.
        {"R", 20, VERSION_MARK, 0x30FF0, true},
        {"R", 20, VERSION_MARK, 0x31000, false},
        {"V", 0x7008, VERSION_MARK, 0x1FF00, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " " + std::to_string(c.endMarker));
        UpgradeRig rig(c.preset);
        const ApplicationLayout layout = ApplicationLayoutFor(rig.link.Identity());
        // The length ends right behind the end marker, which is stored twice and so takes four
        // bytes.
        FirmwareImage image =
            MakeImage(layout.searchWindow, c.endMarker + 4,
                      {{c.startMarker, c.startWord}, {c.endMarker, APP_END_MARK}});
        const std::optional<ApplicationPlan> plan = PlanApplicationUpload(layout, image);
        // A plan must exist even for the images that do not fit. This shows that they are refused
        // for their extent and not because a marker was missing or misplaced.
        ASSERT_TRUE(plan);
        EXPECT_EQ(FitsApplicationArea(layout, *plan), c.fits);
        EXPECT_EQ(UploadApplication(rig.context, "", image, UPG_RESTART), c.fits);
        if (!c.fits) {
            // Refused before the progress window or any report.
            EXPECT_TRUE(rig.board.Reports().empty());
            EXPECT_EQ(rig.progress.opened, 0);
            ASSERT_TRUE(rig.context.failure);
            // Unchanged is a promise about the board, so it goes together with the empty report
            // list checked above.
            EXPECT_EQ(rig.context.failure->state, BoardAfterUpdate::Unchanged);
        }
    }
}

// Intel-HEX text of the first `length` bytes of `bytes`, records of 16 bytes, all-zero records
// left out (the program buffer is zero-filled).
std::vector<uint8_t> HexText(const std::vector<uint8_t>& bytes, size_t length) {
    // Each record carries a 16-bit address, and no extended address records are written, so
    // `length` must not exceed 0x10000, nor the size of `bytes`. The last record may be short: a
    // length of 0x7D04 ends with 4 bytes at 0x7D00.
    std::string text;
    for (size_t at = 0; at < length; at += 16) {
        const size_t count = std::min<size_t>(16, length - at);
        if (std::all_of(bytes.begin() + at, bytes.begin() + at + count,
                        [](uint8_t b) { return b == 0; })) {
            continue;
        }
        char head[16];
        std::snprintf(head, sizeof head, ":%02X%04X00", static_cast<unsigned>(count),
                      static_cast<unsigned>(at));
        text += head;
        // The record sum covers the byte count, both address bytes and the data; the type is 00
        // and adds nothing.
        unsigned sum = count + (at >> 8) + (at & 0xFF);
        for (size_t i = 0; i < count; ++i) {
            char byte[4];
            std::snprintf(byte, sizeof byte, "%02X", bytes[at + i]);
            text += byte;
            sum += bytes[at + i];
        }
        char check[8];
        // The check byte makes the whole record add up to 0 modulo 256: a sum of 0x40 gives 0xC0.
        // The outer mask is for a sum whose low byte is 0, where 0x100 would otherwise print three
        // digits.
        std::snprintf(check, sizeof check, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
        text += check;
    }
    text += ":00000001FF\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

class UploadAreaOfTheSample : public ::testing::Test {
  protected:
    // A skip in SetUp keeps the test body from running, so the bodies may rely on the sample's
    // markers and layout.
    void SetUp() override {
        if (!EmbeddedFirmwareIsSample()) {
            GTEST_SKIP() << "the images are edited from the sample images";
        }
    }
};

TEST_F(UploadAreaOfTheSample, AnImageReachingIntoTheSettingsIsRefusedBeforeTheBoardIsTouched) {
    UpgradeRig rig("U");
    rig.prompts.SetDefaultAnswer(true);
    FirmwareImage image = *LoadUploadImage(rig.context, rig.link.Identity());
    const std::optional<size_t> end = FindMarker(image.Content(), APP_END_MARK);
    ASSERT_TRUE(end);
    // Both words of the old end marker are cleared, so that the one placed at 0x7D00 is the end
    // the upload finds.
    std::fill_n(image.bytes.begin() + static_cast<std::ptrdiff_t>(*end), 4, 0);
    PutLe16(image.bytes, 0x7D00, APP_END_MARK);
    PutLe16(image.bytes, 0x7D02, APP_END_MARK);
    // Going through HEX text lets the command load the edited image by its normal path instead of
    // being handed a buffer.
    rig.context.images = FirmwareImageFile(HexText(image.bytes, 0x7D04));

    EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Failed);
    ASSERT_EQ(rig.prompts.History().size(), 1u);
    const ScriptedPrompts::Asked& told = rig.prompts.History()[0];
    EXPECT_EQ(told.kind, ScriptedPrompts::Kind::Notice);
    EXPECT_EQ(told.caption, "Upgrade");
    // The reported end is the marker's offset plus its first word, 0x7D00 + 2.
    EXPECT_NE(told.text.find("ends at 0x7D02"), std::string::npos) << told.text;
    EXPECT_NE(told.text.find("0x2000 to 0x7A00"), std::string::npos) << told.text;
    EXPECT_TRUE(rig.board.Reports().empty());
    EXPECT_EQ(rig.mainWindow.GetText(kStatusLineId), "Failed");
}

TEST_F(UploadAreaOfTheSample, AFamilyUImageWithAFilledChecksumSlotStillStarts) {
    UpgradeRig rig("U");
    FirmwareImage image = *LoadUploadImage(rig.context, rig.link.Identity());
    const ApplicationLayout layout = ApplicationLayoutFor(rig.link.Identity());
    // Planned before the slot is filled, to have the checksum of the unedited image for
    // comparison.
    const std::optional<ApplicationPlan> plan = PlanApplicationUpload(layout, image);
    ASSERT_TRUE(plan);
    PutLe16(image.bytes, plan->alignedStart + kFamilyUChecksumOffset, 0xBEEF);
    // The checksum does not depend on what the slot held.
    EXPECT_EQ(PlanApplicationUpload(layout, image)->checksum, plan->checksum);
    EXPECT_TRUE(UploadApplication(rig.context, "", image, UPG_RESTART));
    // The simulated loader starts the application only if the stored checksum agrees, so a plan
    // that had counted 0xBEEF would show up here.
    EXPECT_TRUE(rig.board.GetBootloader().ApplicationRuns());
}

// Number (from 1) of the report that tells the board to leave update mode in a clean update.
size_t LeaveReport(const std::string& preset) {
    UpgradeRig rig(preset);
    rig.prompts.SetDefaultAnswer(true);
    EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Succeeded);
    const std::vector<sim::ReportRecord>& reports = rig.board.Reports();
    for (size_t i = 0; i < reports.size(); ++i) {
        // Byte 3 holds the command and bytes 5..8 the control word, so shorter reports are passed
        // over before they are indexed.
        if (reports[i].bytes.size() > 8 && reports[i].bytes[3] == (MEM_CONTROL | 1) &&
            GetLe32(reports[i].bytes, 5) == kControlLeaveUpdateMode) {
            return i + 1;
        }
    }
    // Reports are numbered from 1, which leaves 0 free to mean that no such report was sent.
    return 0;
}

TEST_F(UploadAreaOfTheSample, ABoardThatDoesNotLeaveUpdateModeIsNotOk) {
    for (const char* preset : {"R", "U"}) {
        SCOPED_TRACE(preset);
        const size_t leave = LeaveReport(preset);
        ASSERT_GT(leave, 1u);
        UpgradeRig rig(preset);
        rig.prompts.SetDefaultAnswer(true);
        // The board takes everything before the leave command and is gone when that one comes: if
        // it is report 10, nine get through. This relies on the second run sending the same
        // reports as the clean one, hence the same preset and answers.
        rig.board.GetFaults().unplugAfterReports = static_cast<int32_t>(leave - 1);
        EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Failed);
        EXPECT_EQ(rig.mainWindow.GetText(kStatusLineId), "Failed");
        ASSERT_TRUE(rig.context.failure);
        // The application has been written by then, but the board was never told to leave, so the
        // failure must name the state it was left in.
        EXPECT_EQ(rig.context.failure->state, BoardAfterUpdate::InUpdateMode);
        const std::string& told = rig.prompts.History().back().text;
        EXPECT_NE(told.find("The board is still in update mode."), std::string::npos) << told;
    }
}

TEST_F(UploadAreaOfTheSample, AFailedStepStopsTheFactoryFlows) {
    // The application upload fails: neither the info block nor the loader's part is touched.
    UpgradeRig rig("R");
    rig.context.arguments = "-#";
    // Every question would get a yes, so a step that is missing below was not reached, rather than
    // declined.
    rig.prompts.SetDefaultAnswer(true);
    rig.board.GetFaults().refusedCommits = 1;
    EXPECT_EQ(FirmwareUpdateCommand(rig.context), FirmwareUpdateOutcome::Failed);
    for (const ScriptedPrompts::Asked& asked : rig.prompts.History()) {
        EXPECT_NE(asked.text, "Clear Infoblock?");
    }
    const std::vector<uint32_t> erases = rig.Addresses(MEM_ERASE);
    EXPECT_EQ(std::count(erases.begin(), erases.end(), kBootloaderAddress), 0);

    // The 'W' conversion stops at its failed delete: no application upload follows.
    sim::BoardPreset preset = *sim::FindBoardPreset("W");
    // The preset is copied because only this test needs a board with such a serial.
    preset.serial = "W7V000001008";
    UpgradeRig convert(preset);
    convert.prompts.SetDefaultAnswer(true);
    // Set once the rig has already discovered the board: its identity is known, and only the opens
    // that the conversion makes from here on are refused.
    convert.board.GetFaults().refuseOpen = [](uint32_t) { return true; };
    EXPECT_EQ(FirmwareUpdateCommand(convert.context), FirmwareUpdateOutcome::Failed);
    // The board must still count as a 'W', since a conversion that did not finish may not change
    // the type the program goes by.
    EXPECT_EQ(convert.link.Identity().BoardType(), 'W');
    EXPECT_TRUE(convert.board.MemoryReports(MEM_COMMIT | 1).empty());
}

}  // namespace
}  // namespace zelvo
