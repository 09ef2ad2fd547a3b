/*
 * Checks the window event loop, the gate its commands run through, the key code mapping and the
 * colour table of the static controls. The loop tests build a LoopFixture, whose callbacks write
 * commands and ticks into one log, so that the order of the entries is what gets compared. Posted
 * commands are waited for with RunUntil, which turns the toolkit's loop, while Tick is called by
 * hand. The gate test reads the toolkit's busy state from inside and outside of Run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/utils.h>

#include "gui/gui_support.h"
#include "gui/input_gate.h"
#include "gui/static_colours.h"
#include "gui/wx_event_loop.h"

namespace zelvo::test {
namespace {

// The callbacks capture `this`, so a fixture must stay where it was built. The loop is the last
// member: it is constructed after the gate, log and hook it works with, and destroyed before them.
struct LoopFixture {
    LoopFixture()
        : loop(
              gate,
              [this](uint16_t id, int) {
                  // Logged before the hook runs, so that whatever the hook logs stands after its
                  // own command.
                  log.push_back("command " + std::to_string(id));
                  // Calling an empty std::function throws, and the timer test sets no hook.
                  if (onCommand) {
                      onCommand(id);
                  }
              },
              [this](uint32_t id) { log.push_back("tick " + std::to_string(id)); }) {}

    InputGate gate;
    std::vector<std::string> log;
    std::function<void(uint16_t)> onCommand;
    WxEventLoop loop;
};

TEST(WxEventLoop, TimersRunAtLeastAtTheMinimumPeriodAndRestartWithANewOne) {
    LoopFixture f;
    f.loop.StartTimer(504, 1);
    EXPECT_TRUE(f.loop.IsTimerRunning(504));
    EXPECT_EQ(f.loop.TimerInterval(504), 16u);
    f.loop.StartTimer(504, 1600);
    EXPECT_EQ(f.loop.TimerInterval(504), 1600u);
    f.loop.StopTimer(504);
    EXPECT_FALSE(f.loop.IsTimerRunning(504));
    // A tick arriving for a stopped timer must leave no trace.
    f.loop.Tick(504);
    EXPECT_TRUE(f.log.empty());

    f.loop.StartTimer(504, 16);
    EXPECT_TRUE(RunUntil([&] { return !f.log.empty(); }));
    EXPECT_EQ(f.log.front(), "tick 504");
    f.loop.StopTimer(504);
}

TEST(WxEventLoop, TicksDuringACommandAreDroppedAndPostedCommandsWait) {
    LoopFixture f;
    f.loop.StartTimer(504, 1000);
    f.onCommand = [&](uint16_t id) {
        // The posted 17147 comes through this hook too; without the check it would post itself
        // again and again.
        if (id != 21243) {
            return;
        }
        f.loop.PostCommand(17147);
        f.loop.Tick(504);
        // The pump repaints but starts nothing.
        for (int i = 0; i < 5; ++i) {
            f.loop.PumpPaintOnly();
        }
        f.log.push_back("end 21243");
    };
    f.loop.PostCommand(21243);
    ASSERT_TRUE(RunUntil([&] { return f.log.size() >= 3; }));
    EXPECT_EQ(f.log, (std::vector<std::string>{"command 21243", "end 21243", "command 17147"}));
    EXPECT_EQ(f.loop.PendingCommands(), 0u);

    // The same call that was dropped inside the command is logged now, so it was the command that
    // held it back and not the timer.
    f.loop.Tick(504);
    EXPECT_EQ(f.log.back(), "tick 504");
    f.loop.StopTimer(504);
}

TEST(InputGate, TheBusyCursorShowsFromACommandsFirstPumpUntilItEnds) {
    InputGate gate;
    const struct {
        const char* what;
        int pumps;
        bool nested;
    } cases[] = {{"no pump", 0, false},
                 {"one pump", 1, false},
                 {"pumps", 3, false},
                 {"pump in a nested command", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with the wrong answer, so that a command Run never called fails the check below.
        bool busyBefore = true;
        bool busyAfterPumps = false;
        bool busyAfterNested = false;
        const auto command = [&] {
            busyBefore = wxIsBusy();
            for (int i = 0; i < c.pumps; ++i) {
                gate.PumpPaintOnly();
            }
            busyAfterPumps = wxIsBusy();
        };
        gate.Run([&] {
            if (c.nested) {
                gate.Run(command);
                // Read between the end of the inner command and the end of the outer one.
                busyAfterNested = wxIsBusy();
            } else {
                command();
                busyAfterNested = busyAfterPumps;
            }
        });
        EXPECT_FALSE(busyBefore);
        EXPECT_EQ(busyAfterPumps, c.pumps > 0);
        // Only the outermost command ends it.
        EXPECT_EQ(busyAfterNested, c.pumps > 0);
        EXPECT_FALSE(wxIsBusy());
    }
    // Outside a command a pump only paints.
    gate.PumpPaintOnly();
    EXPECT_FALSE(wxIsBusy());
}

// Function keys count up from 0x70, so F8 is 0x70 + 7 = 0x77 and F12 is 0x70 + 11 = 0x7B. Small
// letters give the code of the capital, and Num Lock stands for the keys answered with 0.
TEST(InputGate, VirtualKeyCodes) {
    const struct {
        int key;
        int code;
    } cases[] = {{WXK_F8, 0x77}, {WXK_F12, 0x7B}, {WXK_F1, 0x70},     {'A', 'A'},
                 {'a', 'A'},     {'7', '7'},      {WXK_RETURN, 0x0D}, {WXK_NUMLOCK, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualKeyCode(c.key), c.code) << c.key;
    }
}

// The first colour of a pair is the text's, the second the fill's, and nullopt in either place
// leaves that one unset. An id with neither gives nullopt for the whole pair.
TEST(StaticColoursOf, TheMainWindowsTableAsTheViewPaintsIt) {
    const Rgb green{217, 235, 219};
    const Rgb blue{217, 230, 235};
    EXPECT_EQ(StaticColoursOf(9101, false), (StaticColours{std::nullopt, Rgb{195, 255, 190}}));
    EXPECT_EQ(StaticColoursOf(9101, true), (StaticColours{std::nullopt, Rgb{255, 210, 210}}));
    for (uint16_t id : {80, 81, 83, 1811, 1815, 1829, 2128}) {
        EXPECT_EQ(StaticColoursOf(id, false), (StaticColours{std::nullopt, green})) << id;
    }
    for (uint16_t id : {48, 54, 62, 1809, 1826, 2097, 2111}) {
        EXPECT_EQ(StaticColoursOf(id, true), (StaticColours{std::nullopt, blue})) << id;
    }
    EXPECT_EQ(StaticColoursOf(53, false), (StaticColours{std::nullopt, Rgb{150, 195, 155}}));
    for (uint16_t id : {101, 254, 6398, 10494, 14590}) {
        EXPECT_EQ(StaticColoursOf(id, false), (StaticColours{Rgb{10, 0, 200}, std::nullopt})) << id;
    }
    for (uint16_t id : {55, 2098, 2113, 9103, 1816}) {
        EXPECT_EQ(StaticColoursOf(id, false), std::nullopt) << id;
    }
}

}  // namespace
}  // namespace zelvo::test
