// The whole window against a simulated board, in real time, answered through the toolkit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
// After wx/msgdlg.h, which it builds on.
#include <wx/generic/msgdlgg.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "backup/backup_files.h"
#include "devicelink/device_link.h"
#include "devicelink/protocol.h"
#include "firmware/board_routines.h"
#include "form/templates.h"
#include "gui/configurator_window.h"
#include "gui/gui_support.h"
#include "gui/input_gate.h"
#include "gui/other_windows.h"
#include "gui/static_widgets.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"
#include "support/temp_dir.h"
#include "transfer/settings_transfer.h"
#include "ui/binding_clear.h"
#include "ui/main_window_logic.h"

namespace zelvo::test {
namespace {

constexpr uint16_t kLockPositionChoice = 50968;
constexpr uint16_t kLockTestButton = 16408;

wxButton* ButtonLabelled(wxWindow* parent, const wxString& label) {
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* button = wxDynamicCast(child, wxButton);
            button != nullptr && button->GetLabelText() == label) {
            return button;
        }
        if (wxButton* inner = ButtonLabelled(child, label)) {
            return inner;
        }
    }
    return nullptr;
}

// The 'U' board's firmware is older than the program's: the window offers an upgrade, which
// these tests decline.
bool IsUpgradeOffer(wxGenericMessageDialog* box) {
    return box->GetMessage().StartsWith("Old firmware");
}

// Clicks "Yes" in every message box that shows, and records their texts.
struct AnswerYes {
    AnswerYes()
        : answerer([this](wxTopLevelWindow* window) {
              auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
              if (box == nullptr || box == answered || IsUpgradeOffer(box)) {
                  return false;
              }
              wxButton* yes = ButtonLabelled(box, "Yes");
              if (yes == nullptr) {
                  return false;
              }
              answered = box;
              texts.push_back(box->GetMessage().ToStdString());
              captions.push_back(box->GetTitle().ToStdString());
              ClickOn(yes);
              return true;
          }) {}

    wxTopLevelWindow* answered = nullptr;
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    DialogAnswerer answerer;
};

// Presses Enter in the first message box that shows, and records its text.
struct PressEnter {
    PressEnter()
        : answerer([this](wxTopLevelWindow* window) {
              auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
              if (box == nullptr || pressed) {
                  return false;
              }
              text = box->GetMessage().ToStdString();
              pressed = PressKeyWhenFocused(box, WXK_RETURN);
              return pressed;
          }) {}

    bool pressed = false;
    std::string text;
    DialogAnswerer answerer;
};

// Pixels whose colours differ by more than anti-aliasing does between two drawings of one text.
int DifferentPixels(const wxImage& a, const wxImage& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) {
        return a.GetWidth() * a.GetHeight() + 1;
    }
    constexpr int kTolerance = 48;
    int count = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            const int red = std::abs(a.GetRed(x, y) - b.GetRed(x, y));
            const int green = std::abs(a.GetGreen(x, y) - b.GetGreen(x, y));
            const int blue = std::abs(a.GetBlue(x, y) - b.GetBlue(x, y));
            count += std::max({red, green, blue}) > kTolerance ? 1 : 0;
        }
    }
    return count;
}

// The status field drawn off the screen as it shows `text`.
wxImage StatusDrawing(const StatusTextWidget& status, const wxString& text) {
    wxBitmap bitmap(status.GetClientSize(), 24);
    {
        wxMemoryDC dc(bitmap);
        status.Draw(dc, text);
    }
    return bitmap.ConvertToImage();
}

// The average colour of a column of `image`, as one number per channel summed.
int ColumnShade(const wxImage& image, int x) {
    int sum = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        sum += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
    }
    return image.GetHeight() > 0 ? sum / image.GetHeight() : 0;
}

// Where a horizontal bar's fill ends: the first column that looks like its empty far end.
int FillEnd(const wxImage& bar) {
    const int empty = ColumnShade(bar, bar.GetWidth() - 3);
    for (int x = 2; x < bar.GetWidth() - 2; ++x) {
        if (std::abs(ColumnShade(bar, x) - empty) < 5) {
            return x;
        }
    }
    return bar.GetWidth();
}

bool Contains(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// The program's window over a simulated bus with the board of `preset` (none: no board). The
// upgrade that a 'U' board is offered at start is declined unless the test answers it.
class ConfiguratorWindowTest : public ::testing::Test {
  protected:
    // `watchFromStart` looks at the screen before each report from the board's first on, as
    // WatchReports does.
    void Open(const char* preset, bool declineUpgradeOffer = true,
              std::function<bool()> watchFromStart = nullptr) {
        Close();
        hid = std::make_unique<sim::SimHidBackend>(clock);
        link = std::make_unique<DeviceLink>(*hid, clock, diagnostics);
        if (preset != nullptr) {
            const sim::BoardPreset* found = sim::FindBoardPreset(preset);
            ASSERT_NE(found, nullptr);
            board = &hid->AddBoard(*found);
            if (prepareBoard) {
                prepareBoard(*board);
            }
        }
        if (watchFromStart) {
            WatchReports(std::move(watchFromStart));
        }
        ASSERT_TRUE(link->LoadDll());
        if (declineUpgradeOffer) {
            declineUpgrade = std::make_unique<DialogAnswerer>([](wxTopLevelWindow* window) {
                auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
                if (box == nullptr || !IsUpgradeOffer(box)) {
                    return false;
                }
                ClickOn(ButtonLabelled(box, "No"));
                return true;
            });
        }
        window = std::make_unique<ConfiguratorWindow>(
            gate, ConfiguratorSetup{*link, diagnostics, clock, ".", "zelvo-config"},
            [this](int code) { exitCode = code; });
        ASSERT_NE(window->View(), nullptr);
        ASSERT_TRUE(RunUntil([this] { return window->View()->IsShownOnScreen(); }));
    }
    void TearDown() override { Close(); }
    void Close() {
        watch = nullptr;
        window.reset();
        declineUpgrade.reset();
        RunFor(20);
        link.reset();
        hid.reset();
        board = nullptr;
    }

    FormView& View() { return *window->View(); }
    StatusTextWidget& StatusLine() {
        return *static_cast<StatusTextWidget*>(View().Widget(kStatusLineId));
    }
    std::string Status() { return StatusLine().Text().ToStdString(); }
    bool StatusReads(const std::string& text) {
        return RunUntil([&] { return Status() == text; }, 10000);
    }
    // A menu item chosen as the user chooses it.
    void ChooseMenuItem(uint16_t id) {
        wxMenuItem* item = View().MenuItemOf(id);
        ASSERT_NE(item, nullptr);
        View().GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, item->GetId()));
    }
    // A choice made in the list as the user makes it: the selection, then its notification.
    void Choose(wxChoice* list, int index) {
        list->SetSelection(index);
        wxCommandEvent chosen(wxEVT_CHOICE, list->GetId());
        chosen.SetEventObject(list);
        chosen.SetInt(index);
        list->ProcessWindowEvent(chosen);
    }

    // Looks at the screen before each report the board receives until it answers true: the
    // program is then inside its operation, where no event of the toolkit runs.
    void WatchReports(std::function<bool()> look) {
        watch = std::move(look);
        ArmWatch();
    }
    void ArmWatch() {
        board->HoldBeforeReport(board->ReportsReceived() + 1, [this] {
            if (watch && !watch()) {
                ArmWatch();
            }
        });
    }

    // Sets the board up as an earlier run left it, before the window meets it.
    std::function<void(sim::Board&)> prepareBoard;
    RealClock clock;
    Diagnostics diagnostics;
    std::unique_ptr<sim::SimHidBackend> hid;
    std::unique_ptr<DeviceLink> link;
    sim::Board* board = nullptr;
    InputGate gate;
    std::unique_ptr<DialogAnswerer> declineUpgrade;
    std::unique_ptr<ConfiguratorWindow> window;
    int exitCode = -1;
    std::function<bool()> watch;
};

TEST_F(ConfiguratorWindowTest, EachBoardOpensInItsLayout) {
    struct LayoutCase {
        const char* preset;
        uint16_t shownPicture;
        uint16_t hiddenPicture;
        const char* testButton;
        const char* screenshot;
    };
    const LayoutCase cases[] = {
        {"U", kReceiverPictureId, kControllerPictureId, "Test on CH0", "main-window-receiver"},
        {"R", kControllerPictureId, kReceiverPictureId, "Test on CH2", "main-window-controller"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.preset);
        Open(c.preset);
        ASSERT_TRUE(StatusReads("OK")) << Status();
        EXPECT_TRUE(View().GetTitle().EndsWith("(ver.1.0.17)")) << View().GetTitle();
        EXPECT_TRUE(View().Widget(c.shownPicture)->IsShown());
        EXPECT_FALSE(View().Widget(c.hiddenPicture)->IsShown());
        EXPECT_EQ(View().Widget(kLockTestButton)->GetLabel(), c.testButton);
        EXPECT_FALSE(SaveScreenshot(&View(), c.screenshot).empty());
    }
}

TEST_F(ConfiguratorWindowTest, TheWindowIsOnTheScreenReadingProfilesBeforeTheBoardIsAsked) {
    bool held = false;
    uint32_t reportsReceived = 0;
    bool shownOnScreen = false;
    bool busy = false;
    std::string status;
    bool receiverPicture = false;
    bool controllerPicture = true;
    wxString testButton;
    std::string title;
    std::vector<std::string> shownTitles;
    wxImage statusShown;
    std::string screenshot;
    // Right before the first report of the start-up reaches the board.
    Open("U", true, [&] {
        held = true;
        reportsReceived = board->ReportsReceived();
        // No window yet when the start-up ran before it was made.
        if (!window || window->View() == nullptr) {
            return true;
        }
        shownOnScreen = View().IsShownOnScreen();
        busy = gate.Busy();
        status = Status();
        receiverPicture = View().Widget(kReceiverPictureId)->IsShown();
        controllerPicture = View().Widget(kControllerPictureId)->IsShown();
        testButton = View().Widget(kLockTestButton)->GetLabel();
        title = View().GetTitle().ToStdString();
        shownTitles = ShownWindowTitles();
        statusShown = ScreenPixels(StatusLine().GetScreenRect());
        screenshot = SaveScreenshotImage(ScreenPixels(View().GetScreenRect()), "held-start-up");
        return true;
    });
    ASSERT_TRUE(RunUntil([&] { return held; }, 10000));
    EXPECT_EQ(reportsReceived, 1u);
    ASSERT_TRUE(shownOnScreen);
    EXPECT_TRUE(busy);
    EXPECT_EQ(status, kReadingProfilesText);
    EXPECT_TRUE(receiverPicture);
    EXPECT_FALSE(controllerPicture);
    EXPECT_EQ(testButton, "Test on CH0");
    EXPECT_TRUE(title.starts_with("Zelvo Parachute")) << title;
    EXPECT_TRUE(Contains(shownTitles, title));
    EXPECT_FALSE(screenshot.empty());

    // Then the read goes on to its end.
    ASSERT_TRUE(StatusReads("OK")) << Status();
    // What the screen showed was the status line painted with "Reading profiles...", not an
    // empty or unpainted field.
    const wxImage reading = StatusDrawing(StatusLine(), kReadingProfilesText);
    const wxImage blank = StatusDrawing(StatusLine(), "");
    const int fromBlank = DifferentPixels(reading, blank);
    ASSERT_GT(fromBlank, 20);
    EXPECT_LT(DifferentPixels(statusShown, reading) * 4, fromBlank);
}

// The read at start turns the window to the controller board's layout; while the board is read,
// the screen shows that layout (its test buttons' captions, its picture) as it shows it once the
// read is over, not the layout before or an empty face.
TEST_F(ConfiguratorWindowTest, TheControllerLayoutIsDrawnWhileItsBoardIsRead) {
    bool held = false;
    wxImage buttonWhileRead;
    wxImage pictureWhileRead;
    std::string screenshot;
    const auto button = [this] { return View().Widget(kLockTestButton)->GetScreenRect(); };
    const auto picture = [this] { return View().Widget(kControllerPictureId)->GetScreenRect(); };
    Open("R", true, [&] {
        if (!window || window->View() == nullptr || Status() != kReadingProfilesText ||
            !View().Widget(kControllerPictureId)->IsShown()) {
            return false;
        }
        held = true;
        buttonWhileRead = ScreenPixels(button());
        pictureWhileRead = ScreenPixels(picture());
        screenshot = SaveScreenshotImage(ScreenPixels(View().GetScreenRect()), "held-r-start-up");
        return true;
    });
    ASSERT_TRUE(RunUntil([&] { return held; }, 10000));
    ASSERT_TRUE(StatusReads("OK")) << Status();
    RunFor(200);
    EXPECT_EQ(View().Widget(kLockTestButton)->GetLabel(), "Test on CH2");
    const int buttonChanged = DifferentPixels(buttonWhileRead, ScreenPixels(button()));
    const int pictureChanged = DifferentPixels(pictureWhileRead, ScreenPixels(picture()));
    std::printf("Changed after the read: %d pixels of the test button, %d of the picture\n",
                buttonChanged, pictureChanged);
    EXPECT_LE(buttonChanged, 4);
    EXPECT_LE(pictureChanged, 20);
    EXPECT_FALSE(screenshot.empty());
}

TEST_F(ConfiguratorWindowTest, WithoutBoardTheStatusLineReadsUsbErrorOnRed) {
    Open(nullptr);
    ASSERT_TRUE(StatusReads("USB I/O Error")) << Status();
    EXPECT_EQ(StatusLine().FillColour(), wxColour(255, 210, 210));
    EXPECT_FALSE(SaveScreenshot(&View(), "main-window-no-board").empty());
}

TEST_F(ConfiguratorWindowTest, ABoardWhoseLoaderWaitsIsNotOkAndIsOfferedItsUpdate) {
    // An update before this run failed: the board's loader refuses the application it holds.
    prepareBoard = [](sim::Board& b) { b.GetBootloader().RestoreVerdict({false, false}); };
    std::string question;
    wxRect questionRect;
    bool yesIsDefault = false;
    int looks = 0;
    DialogAnswerer answerer([&](wxTopLevelWindow* top) {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(top);
        if (box == nullptr || !question.empty() ||
            !box->GetMessage().StartsWith("The last firmware update")) {
            return false;
        }
        // A few looks (20 ms apart) for the box to be drawn before it is photographed.
        if (++looks < 10) {
            return false;
        }
        question = box->GetMessage().ToStdString();
        questionRect = box->GetScreenRect();
        yesIsDefault = (box->GetMessageDialogStyle() & wxNO_DEFAULT) == 0;
        SaveScreenshotImage(ScreenPixels(View().GetScreenRect().Union(questionRect)),
                            "unfinished-update-question");
        ClickOn(ButtonLabelled(box, "No"));
        return true;
    });
    Open("R");
    ASSERT_TRUE(RunUntil([&] { return !question.empty(); }, 10000));
    EXPECT_NE(question.find("the board may not work until it is updated. Update now?"),
              std::string::npos)
        << question;
    EXPECT_TRUE(yesIsDefault);
    ASSERT_TRUE(StatusReads("Firmware update not finished")) << Status();
    EXPECT_EQ(StatusLine().FillColour(), wxColour(255, 210, 210));
    EXPECT_FALSE(SaveScreenshot(&View(), "unfinished-update-status").empty());
}

TEST_F(ConfiguratorWindowTest, ALockPositionSavedToTheBoardComesBackFromIt) {
    Open("U");
    ASSERT_TRUE(StatusReads("OK")) << Status();
    auto* lock = static_cast<wxChoice*>(View().Widget(kLockPositionChoice));
    ASSERT_GT(lock->GetCount(), 3u);
    const int chosen = lock->GetSelection() == 2 ? 3 : 2;
    const wxString chosenText = lock->GetString(chosen);
    Choose(lock, chosen);

    {
        AnswerYes yes;
        ClickOn(View().Widget(kSaveSettingsButtonId));
        ASSERT_TRUE(RunUntil([&] { return yes.answered != nullptr; }));
        ASSERT_TRUE(StatusReads("OK")) << Status();
    }
    // Something else on the screen, so that only the board can bring the choice back.
    Choose(lock, chosen == 2 ? 1 : 2);
    ASSERT_NE(lock->GetSelection(), chosen);

    AnswerYes yes;
    ClickOn(View().Widget(kGetSettingsButtonId));
    ASSERT_TRUE(RunUntil([&] { return yes.answered != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return lock->GetSelection() == chosen; }, 10000));
    EXPECT_EQ(lock->GetStringSelection(), chosenText);
    EXPECT_TRUE(StatusReads("OK")) << Status();
}

TEST_F(ConfiguratorWindowTest, ARequestedRestartReadsRestartingNeverUsbError) {
    Open("R");
    ASSERT_TRUE(StatusReads("OK")) << Status();
    // Every text the status line takes from here on, as the window is told of it.
    std::vector<std::string> shown;
    Form& main = window->Logic().MainWindow();
    const int subscription = main.Subscribe([&](const FormEvent& event) {
        if (event.id == kStatusLineId &&
            (shown.empty() || shown.back() != main.GetText(kStatusLineId))) {
            shown.push_back(main.GetText(kStatusLineId));
        }
    });
    const uint32_t restarts = board->RestartCount();
    ChooseMenuItem(kMenuRestartDeviceId);
    ASSERT_TRUE(RunUntil([&] { return board->RestartCount() > restarts; }, 5000));
    // Off the bus for its restart, then back.
    ASSERT_TRUE(RunUntil([&] { return !board->OnBus(); }, 5000));
    ASSERT_TRUE(RunUntil([&] { return board->OnBus() && Status() == "OK"; }, 10000)) << Status();
    main.Unsubscribe(subscription);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Restarting..."), shown.end())
        << ::testing::PrintToString(shown);
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "USB I/O Error"), shown.end())
        << ::testing::PrintToString(shown);
    EXPECT_EQ(shown.back(), "OK");
}

TEST_F(ConfiguratorWindowTest, EnterInEveryQuestionBeforeBoardWorkAnswersNo) {
    const std::string kOldFirmware =
        "Old firmware detected!\n\nWould you like to perform an upgrade?\n\nBoard 1.0.9, new "
        "1.256.20";
    // The upgrade that the 'U' board's old firmware brings up at start is the first question.
    auto offer = std::make_unique<PressEnter>();
    Open("U", false);
    ASSERT_TRUE(RunUntil([&] { return offer->pressed && !gate.Busy(); }, 10000));
    EXPECT_EQ(offer->text, kOldFirmware);
    offer.reset();

    const struct {
        const char* what;
        std::function<void()> ask;
        std::string question;
    } cases[] = {
        {"Save settings to Device", [&] { ClickOn(View().Widget(kSaveSettingsButtonId)); },
         kWriteQuestionText},
        {"Total Clear/Reset", [&] { ChooseMenuItem(kMenuTotalClearId); },
         kTotalClearProfilesQuestionText},
        {"Clear Binding", [&] { ChooseMenuItem(kMenuClearBindingId); },
         std::string(kClearBindingWarningText) + "\n\n" + kClearBindingQuestion},
        {"Update Firmware", [&] { ChooseMenuItem(kMenuUpdateFirmwareId); }, kOldFirmware},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(StatusReads("OK")) << Status();
        board->ClearRecords();
        PressEnter enter;
        c.ask();
        ASSERT_TRUE(RunUntil([&] { return enter.pressed && !gate.Busy(); }, 10000));
        EXPECT_EQ(enter.text, c.question);
        // No answered: nothing erased, written or restarted (the commands go out flagged).
        for (const uint8_t command : {MEM_ERASE, MEM_WRITE, MEM_RESTART}) {
            EXPECT_TRUE(board->MemoryReports(command | 1).empty()) << int(command);
        }
    }
}

// A save cut off mid-write ends in the Write Error box, whose long lines (the board's state, the
// way back) are broken so that the box is no wider than the window it belongs to.
TEST_F(ConfiguratorWindowTest, TheWriteErrorBoxIsNoWiderThanTheWindow) {
    Open("R");
    ASSERT_TRUE(StatusReads("OK")) << Status();
    // The cable is pulled once the write has put its first pieces on the erased area.
    WatchReports([&] {
        if (board->MemoryReports(MEM_WRITE | 1).size() < 4) {
            return false;
        }
        board->Unplug();
        return true;
    });
    wxSize boxSize;
    wxString boxText;
    std::string screenshot;
    std::string together;
    DialogAnswerer readError([&](wxTopLevelWindow* top) {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(top);
        if (box == nullptr || box->GetTitle() != kWriteFailedCaption || !boxText.empty()) {
            return false;
        }
        boxSize = box->GetSize();
        boxText = box->GetMessage();
        screenshot = SaveScreenshot(box, "write-error-box");
        together =
            SaveScreenshotImage(ScreenPixels(View().GetScreenRect().Union(box->GetScreenRect())),
                                "write-error-box-over-window");
        ClickOn(ButtonLabelled(box, "OK"));
        return true;
    });
    AnswerYes yes;
    ClickOn(View().Widget(kSaveSettingsButtonId));
    ASSERT_TRUE(RunUntil([&] { return !boxText.empty() && !gate.Busy(); }, 30000));
    const int windowWidth = View().GetSize().x;
    std::printf("Write Error box %dx%d beside a window %d wide\n", boxSize.x, boxSize.y,
                windowWidth);
    EXPECT_LE(boxSize.x, windowWidth);
    // Only blanks became line breaks: every word is there, in its order.
    const auto words = [](wxString text) {
        text.Replace("\n", "");
        text.Replace(" ", "");
        return text;
    };
    EXPECT_TRUE(
        words(boxText).StartsWith(words(wxString(kWriteFailedText) + "\n\n" + kPartlyWrittenText)))
        << boxText;
    EXPECT_NE(boxText.Find("To write them back: Tools > Restore Backup..."), wxNOT_FOUND)
        << boxText;
    EXPECT_FALSE(screenshot.empty());
    EXPECT_FALSE(together.empty());
}

TEST_F(ConfiguratorWindowTest, WhileSettingsAreWrittenTheScreenShowsTheirStatusAndNoQuestion) {
    Open("U");
    ASSERT_TRUE(StatusReads("OK")) << Status();
    const std::string mainTitle = View().GetTitle().ToStdString();

    bool held = false;
    bool busyCursor = false;
    std::vector<std::string> shownTitles;
    bool questionObject = true;
    wxImage statusShown;
    std::string screenshot;
    WatchReports([&] {
        if (Status() != kWritingProfilesText) {
            return false;
        }
        held = true;
        busyCursor = wxIsBusy();
        shownTitles = ShownWindowTitles();
        questionObject = false;
        for (wxWindow* top : wxTopLevelWindows) {
            questionObject |=
                dynamic_cast<wxGenericMessageDialog*>(top) != nullptr && top->IsShown();
        }
        statusShown = ScreenPixels(StatusLine().GetScreenRect());
        screenshot =
            SaveScreenshotImage(ScreenPixels(View().GetScreenRect()), "held-settings-write");
        return true;
    });
    AnswerYes yes;
    ClickOn(View().Widget(kSaveSettingsButtonId));
    ASSERT_TRUE(RunUntil([&] { return held && !gate.Busy(); }, 20000));
    ASSERT_EQ(yes.texts.size(), 1u);
    EXPECT_EQ(yes.texts[0], kWriteQuestionText);

    // The question is off the screen, not only out of the toolkit's list.
    EXPECT_FALSE(questionObject);
    EXPECT_TRUE(Contains(shownTitles, mainTitle));
    EXPECT_FALSE(Contains(shownTitles, yes.captions[0])) << yes.captions[0];
    // The status line on the screen is the field drawn with the operation's text, not with the
    // text it had before.
    const wxImage writing = StatusDrawing(StatusLine(), kWritingProfilesText);
    const wxImage before = StatusDrawing(StatusLine(), "OK");
    const int fromBefore = DifferentPixels(writing, before);
    ASSERT_GT(fromBefore, 20);
    EXPECT_LT(DifferentPixels(statusShown, writing) * 4, fromBefore);
    EXPECT_TRUE(busyCursor);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_FALSE(screenshot.empty());
}

// Clear Binding as the user meets it: the warning before, the step on the status line while the
// page is erased, and the closing box once the board reads back without a binding.
TEST_F(ConfiguratorWindowTest, ClearBindingWarnsShowsItsStepAndSaysWhatItDid) {
    Open("U");
    ASSERT_TRUE(StatusReads("OK")) << Status();
    const std::vector<uint8_t> binding(kBindingPageBytes, 0x5C);
    ASSERT_TRUE(board->GetMemory().PokeFlash(kBindingPageAddress, binding));

    std::vector<std::string> texts;
    std::vector<std::string> shots;
    wxTopLevelWindow* answered = nullptr;
    DialogAnswerer answerer([&](wxTopLevelWindow* top) {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(top);
        if (box == nullptr || box == answered || IsUpgradeOffer(box) || !box->IsShownOnScreen()) {
            return false;
        }
        wxButton* button = ButtonLabelled(box, texts.empty() ? "Yes" : "OK");
        if (button == nullptr) {
            return false;
        }
        answered = box;
        texts.push_back(box->GetMessage().ToStdString());
        shots.push_back(SaveScreenshot(
            box, texts.size() == 1 ? "clear-binding-question" : "clear-binding-done"));
        ClickOn(button);
        return true;
    });
    bool held = false;
    std::string heldShot;
    WatchReports([&] {
        if (Status() != kClearingBindingText) {
            return false;
        }
        held = true;
        heldShot = SaveScreenshotImage(ScreenPixels(View().GetScreenRect()), "held-clear-binding");
        return true;
    });
    ChooseMenuItem(kMenuClearBindingId);
    ASSERT_TRUE(RunUntil([&] { return texts.size() == 2 && !gate.Busy(); }, 20000));

    EXPECT_EQ(texts[0], std::string(kClearBindingWarningText) + "\n\n" + kClearBindingQuestion);
    EXPECT_EQ(texts[1], std::string(kBindingClearedStatus) + ".\n\n" + kBindAgainText);
    EXPECT_TRUE(held);
    EXPECT_EQ(Status(), "OK");
    // What the board holds: the page erased.
    EXPECT_EQ(board->GetMemory().ReadFlash(kBindingPageAddress, kBindingPageBytes),
              std::vector<uint8_t>(kBindingPageBytes, 0xFF));
    for (const std::string& shot : shots) {
        EXPECT_FALSE(shot.empty());
    }
    EXPECT_FALSE(heldShot.empty());
}

TEST_F(ConfiguratorWindowTest, WhileFirmwareIsUploadedTheProgressWindowShowsTextAndBar) {
    Open("U");
    ASSERT_TRUE(StatusReads("OK")) << Status();
    // This time the upgrade question is answered Yes, and every later question No.
    declineUpgrade.reset();
    std::vector<std::string> captions;
    wxTopLevelWindow* answered = nullptr;
    DialogAnswerer answerer([&](wxTopLevelWindow* window) {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
        if (box == nullptr || box == answered) {
            return false;
        }
        const char* choice = captions.empty() ? "Yes" : "No";
        wxButton* button = ButtonLabelled(box, choice);
        if (button == nullptr) {
            button = ButtonLabelled(box, "OK");
        }
        if (button == nullptr) {
            return false;
        }
        answered = box;
        captions.push_back(box->GetTitle().ToStdString());
        ClickOn(button);
        return true;
    });

    bool held = false;
    std::string text;
    std::vector<std::string> shownTitles;
    wxImage barShown;
    double barFraction = 0;
    wxImage textShown;
    wxColour windowColour;
    std::string screenshot;
    std::string progressTitle;
    WatchReports([&] {
        FormDialog* progress = window->Progress().Window();
        if (progress == nullptr) {
            return false;
        }
        auto* bar = static_cast<wxGauge*>(progress->Widget(kProgressBarId));
        if (bar->GetRange() < 4 || bar->GetValue() * 2 < bar->GetRange()) {
            return false;
        }
        held = true;
        progressTitle = progress->GetTitle().ToStdString();
        text = progress->Widget(kProgressTextId)->GetLabel().ToStdString();
        shownTitles = ShownWindowTitles();
        barShown = ScreenPixels(bar->GetScreenRect());
        barFraction = static_cast<double>(bar->GetValue()) / bar->GetRange();
        textShown = ScreenPixels(progress->Widget(kProgressTextId)->GetScreenRect());
        windowColour = progress->GetBackgroundColour();
        screenshot =
            SaveScreenshotImage(ScreenPixels(progress->GetScreenRect()), "held-firmware-update");
        SaveScreenshotImage(ScreenPixels(View().GetScreenRect().Union(progress->GetScreenRect())),
                            "held-firmware-update-over-main-window");
        return true;
    });
    ChooseMenuItem(kMenuUpdateFirmwareId);
    ASSERT_TRUE(RunUntil([&] { return held && !gate.Busy(); }, 60000));
    ASSERT_FALSE(captions.empty());

    EXPECT_TRUE(text.starts_with("Updating ") && text.ends_with(" bytes")) << text;
    EXPECT_TRUE(Contains(shownTitles, progressTitle));
    EXPECT_FALSE(Contains(shownTitles, captions[0])) << captions[0];
    // The bar is drawn with the value it holds now, not the one of an earlier frame: half of it
    // is filled, and its fill ends where that value puts it.
    ASSERT_TRUE(barShown.IsOk());
    EXPECT_GT(std::abs(ColumnShade(barShown, barShown.GetWidth() / 4) -
                       ColumnShade(barShown, barShown.GetWidth() * 9 / 10)),
              30);
    EXPECT_NEAR(FillEnd(barShown), barFraction * barShown.GetWidth(), barShown.GetWidth() * 0.05);
    // The text is drawn: the field holds more than the window's plain background.
    ASSERT_TRUE(textShown.IsOk());
    wxImage plain(textShown.GetSize());
    plain.SetRGB(wxRect(textShown.GetSize()), windowColour.Red(), windowColour.Green(),
                 windowColour.Blue());
    EXPECT_GT(DifferentPixels(textShown, plain), 20);
    EXPECT_FALSE(screenshot.empty());
}

// The update's questions on a 'U' board, the image's version in the board's notation: first the
// offer of the program's image to the factory firmware, then, once the board runs it, the same
// number on both sides. Screenshots: update-question-u-offer, update-question-u-current.
TEST_F(ConfiguratorWindowTest, TheUpdateQuestionsNameOneFirmwareByOneNumber) {
    std::vector<std::string> texts;
    std::vector<std::string> screenshots;
    wxTopLevelWindow* answered = nullptr;
    bool answering = false;
    DialogAnswerer answerer([&](wxTopLevelWindow* window) {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
        if (box == nullptr || box == answered || answering ||
            box->GetTitle() != "Firmware Upgrade") {
            return false;
        }
        answering = true;
        texts.push_back(box->GetMessage().ToStdString());
        screenshots.push_back(SaveScreenshot(
            box, texts.size() == 1 ? "update-question-u-offer" : "update-question-u-current"));
        answered = box;
        // Yes to the offer, No to the second question.
        ClickOn(ButtonLabelled(box, texts.size() == 1 ? "Yes" : "No"));
        answering = false;
        return true;
    });
    Open("U", false);
    ASSERT_TRUE(RunUntil([&] { return texts.size() == 1 && !gate.Busy(); }, 60000));
    ASSERT_TRUE(StatusReads("OK")) << Status();
    ChooseMenuItem(kMenuUpdateFirmwareId);
    ASSERT_TRUE(RunUntil([&] { return texts.size() == 2 && !gate.Busy(); }, 20000));
    EXPECT_EQ(texts[0],
              "Old firmware detected!\n\nWould you like to perform an upgrade?\n\nBoard 1.0.9, "
              "new 1.256.20");
    EXPECT_EQ(texts[1],
              "Are you sure?\n\nBoard 1.256.20, new 1.256.20\nThe board already runs this "
              "firmware. Update again?");
    for (const std::string& screenshot : screenshots) {
        EXPECT_FALSE(screenshot.empty());
    }
}

// Tools > Restore Backup... over two saves and older backups (copies of the first, as an earlier
// version of the program left them, without sequence numbers): every row says when in local time,
// before what, the positions it holds and the firmware, and every row can be seen, the list
// scrolling where it cannot show them all. Screenshot: restore-list.
TEST_F(ConfiguratorWindowTest, TheRestoreListShowsEveryRowWholeOrScrolls) {
    TempDir state;
    const char* kept = std::getenv("XDG_STATE_HOME");
    const std::string before = kept != nullptr ? kept : "";
    ::setenv("XDG_STATE_HOME", state.Path().string().c_str(), 1);
    struct Restore {
        std::string value;
        ~Restore() { ::setenv("XDG_STATE_HOME", value.c_str(), 1); }
    } restore{before};

    Open("U");
    ASSERT_TRUE(StatusReads("OK")) << Status();
    for (const int lock : {1, 2}) {
        // A box of its own for each save: the next may take the last one's address.
        AnswerYes yes;
        Choose(static_cast<wxChoice*>(View().Widget(kLockPositionChoice)), lock);
        ClickOn(View().Widget(kSaveSettingsButtonId));
        ASSERT_TRUE(RunUntil([&] { return yes.texts.size() == 1; })) << lock;
        ASSERT_TRUE(RunUntil([&] { return !gate.Busy() && Status() == "OK"; }, 20000)) << Status();
    }
    const std::filesystem::path folder = state.Path() / "zelvo-config" / "backups";
    std::vector<BackupEntry> saved = ListBackups(folder);
    ASSERT_EQ(saved.size(), 2u);
    const char* operations[] = {"write", "update", "total-clear", "restore"};
    for (int day = 1; day <= 16; ++day) {
        BackupEntry copy = saved[0];
        char time[32];
        std::snprintf(time, sizeof time, "202611%02dT0930%02dZ", day, day);
        copy.info.time = time;
        copy.info.operation = operations[day % 4];
        copy.info.sequence.reset();
        copy.stem = std::string(time) + "-" + copy.info.operation;
        std::filesystem::copy_file(saved[0].File(kBackupAreaExtension),
                                   copy.File(kBackupAreaExtension));
        const std::string info = FormatBackupInfo(copy.info);
        std::FILE* file = std::fopen(copy.File(kBackupInfoExtension).string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(info.data(), 1, info.size(), file);
        std::fclose(file);
    }

    std::vector<std::string> rows;
    bool visible = false;
    std::string screenshot;
    bool answering = false;
    DialogAnswerer choose([&](wxTopLevelWindow* window) {
        auto* dialog = dynamic_cast<wxSingleChoiceDialog*>(window);
        if (dialog == nullptr || answering || !rows.empty()) {
            return false;
        }
        answering = true;
        wxListBox* list = nullptr;
        for (wxWindow* child : dialog->GetChildren()) {
            if (list == nullptr) {
                list = wxDynamicCast(child, wxListBox);
            }
        }
        if (list != nullptr) {
            for (unsigned i = 0; i < list->GetCount(); ++i) {
                rows.push_back(list->GetString(i).utf8_string());
            }
            // Every row as wide as the list shows it, and, as the screen has room for them all,
            // every row in its height (a row is at least the text and a few pixels of padding).
            int widest = 0;
            for (const std::string& row : rows) {
                widest = std::max(widest, list->GetTextExtent(wxString::FromUTF8(row)).x);
            }
            const int rowsHeight = static_cast<int>(rows.size()) * (list->GetCharHeight() + 6);
            visible = widest <= list->GetClientSize().x && rowsHeight <= list->GetClientSize().y;
        }
        screenshot = SaveScreenshot(dialog, "restore-list");
        ClickOn(dialog->FindWindow(wxID_CANCEL));
        answering = false;
        return true;
    });
    ChooseMenuItem(kMenuRestoreBackupId);
    ASSERT_TRUE(RunUntil([&] { return !rows.empty() && !gate.Busy(); }, 20000));
    ASSERT_EQ(rows.size(), 18u);
    // Newest first: the backup before the second save holds the first save's lock position.
    EXPECT_NE(rows[0].find(", before a settings write, lock -140\u00B0, unlock "),
              std::string::npos)
        << rows[0];
    EXPECT_NE(rows[1].find(", before a settings write, no profiles stored, firmware 1.0.9"),
              std::string::npos)
        << rows[1];
    EXPECT_NE(rows[3].find(", before a restore, "), std::string::npos) << rows[3];
    EXPECT_EQ(rows[0].find('Z'), std::string::npos) << "local time, not UTC: " << rows[0];
    EXPECT_TRUE(visible);
    EXPECT_FALSE(screenshot.empty());
}

}  // namespace
}  // namespace zelvo::test
