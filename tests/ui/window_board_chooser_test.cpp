// "Choose Board...": the window names the board it talks to among several, and turns to the one
// the user chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devicelink/board_listing.h"
#include "form/templates.h"
#include "main_window_bench.h"
#include "support/two_boards.h"
#include "ui/board_chooser.h"

namespace zelvo {
namespace {

constexpr const char* kSerialU = "UZV0000010011A";
constexpr const char* kSerialR = "RZV000001001A01";

// The window opened with a 'U' board and an 'R' board attached, in that order.
struct TwoBoards : test::WindowBench {
    TwoBoards() {
        u = &hid.AddBoard(*sim::FindBoardPreset("U"));
        r = &hid.AddBoard(*sim::FindBoardPreset("R"));
        window.InitDialog();
        events.TakePostedCommands();
        prompts.ClearHistory();
    }
    std::string SerialShown() { return Main().GetText(kSerialNumberTextId); }
    const ScriptedPrompts::Asked* LastList() {
        for (auto it = prompts.History().rbegin(); it != prompts.History().rend(); ++it) {
            if (it->kind == ScriptedPrompts::Kind::List) {
                return &*it;
            }
        }
        return nullptr;
    }
    sim::Board* u = nullptr;
    sim::Board* r = nullptr;
};

TEST(WindowBoardChooser, TheSerialFieldNamesTheFirstBoardAndItsPlace) {
    TwoBoards bench;
    EXPECT_EQ(bench.SerialShown(), std::string(kSerialU) + " (1 of 2)");
    EXPECT_TRUE(bench.window.MainWindow().IsVisible(kReceiverPictureId));
    EXPECT_EQ(bench.Status(), "OK");
    // A read writes the serial number again; the place stays.
    bench.window.OnCommand(kGetSettingsButtonId);
    EXPECT_EQ(bench.SerialShown(), std::string(kSerialU) + " (1 of 2)");
    // With one board left, the place goes at the next look.
    bench.r->Unplug();
    bench.window.OnCommand(kGetSettingsButtonId);
    EXPECT_EQ(bench.SerialShown(), kSerialU);
}

TEST(WindowBoardChooser, ChoosingTheOtherBoardReadsItAsAtStartAndStaysOnIt) {
    TwoBoards bench;
    const std::vector<std::vector<uint8_t>> uMemory = test::WholeMemory(*bench.u);
    bench.prompts.QueueChoice(1);
    bench.window.OnCommand(kMenuChooseBoardId);

    const ScriptedPrompts::Asked* list = bench.LastList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption, "Choose Board");
    EXPECT_EQ(list->text, "Choose the board the window works with:");
    ASSERT_EQ(list->items.size(), 2u);
    EXPECT_EQ(list->items[0], std::string("U  ") + kSerialU + "  firmware 1.0.9  (in use)");
    // The firmware the list names is the one the window shows once it reads the board.
    const std::string shownVersion = bench.Main().GetText(kFirmwareVersionTextId);
    ASSERT_EQ(shownVersion.rfind("Firmware version: ", 0), 0u) << shownVersion;
    EXPECT_EQ(list->items[1], std::string("R  ") + kSerialR + "  firmware " +
                                  shownVersion.substr(std::string("Firmware version: ").size()));

    EXPECT_EQ(bench.SerialShown(), std::string(kSerialR) + " (2 of 2)");
    EXPECT_EQ(bench.link.Identity().BoardType(), 'R');
    EXPECT_EQ(bench.Status(), "OK");
    EXPECT_TRUE(bench.window.MainWindow().IsVisible(kControllerPictureId));
    EXPECT_FALSE(bench.window.MainWindow().IsVisible(kReceiverPictureId));

    // From now on the window talks to the 'R' board only: the poll and a save reach it, and the
    // 'U' board is left as it was.
    bench.u->ClearRecords();
    bench.r->ClearRecords();
    bench.window.OnTimer(kPollTimerId);
    bench.prompts.SetDefaultAnswer(true);
    bench.window.OnCommand(kSaveSettingsButtonId);
    bench.RunPosted();
    EXPECT_EQ(bench.Status(), "OK");
    EXPECT_FALSE(bench.r->Reports().empty());
    EXPECT_TRUE(bench.u->Reports().empty());
    EXPECT_EQ(test::WholeMemory(*bench.u), uMemory);
}

TEST(WindowBoardChooser, CancelledTheWindowStaysOnItsBoard) {
    TwoBoards bench;
    bench.prompts.QueueChoice(std::nullopt);
    bench.window.OnCommand(kMenuChooseBoardId);
    ASSERT_NE(bench.LastList(), nullptr);
    EXPECT_EQ(bench.SerialShown(), std::string(kSerialU) + " (1 of 2)");
    EXPECT_EQ(bench.link.Identity().BoardType(), 'U');
    bench.r->ClearRecords();
    bench.window.OnTimer(kPollTimerId);
    EXPECT_TRUE(bench.r->StringReads().empty());
}

TEST(WindowBoardChooser, WithoutABoardItSaysSoAndOffersNoList) {
    test::WindowBench bench;
    bench.window.InitDialog();
    bench.prompts.ClearHistory();
    bench.window.OnCommand(kMenuChooseBoardId);
    ASSERT_EQ(bench.prompts.History().size(), 1u);
    EXPECT_EQ(bench.prompts.History()[0].kind, ScriptedPrompts::Kind::Notice);
    EXPECT_EQ(bench.prompts.History()[0].text, kNoBoardText);
    EXPECT_EQ(bench.prompts.History()[0].caption, kBlockedBoardCaption);
}

TEST(BoardPlace, OnlyAmongSeveralBoards) {
    BoardListing listing;
    listing.boards.resize(3);
    for (size_t i = 0; i < listing.boards.size(); ++i) {
        listing.boards[i].DevicePath = std::to_string(i);
        listing.boards[i].SerialNumber[0] = static_cast<uint8_t>('A' + i);
    }
    EXPECT_EQ(BoardPlaceText(listing, listing.boards[2]), " (3 of 3)");
    BoardIdentity other = listing.boards[0];
    other.SerialNumber[0] = 'Z';
    EXPECT_EQ(BoardPlaceText(listing, other), "");
    listing.boards.resize(1);
    EXPECT_EQ(BoardPlaceText(listing, listing.boards[0]), "");
}

}  // namespace
}  // namespace zelvo
