// The window program's arguments as the user gives them. Started from the desktop with arguments
// it does not take, a window program has no terminal to read its complaint in, so it says what is
// wrong in a message box as well, and opens no window; the faults of zelvo-cli's simulated boards
// it takes reach its boards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "devicelink/blocked_board.h"
#include "gui/child_program.h"
#include "gui/other_windows.h"
#include "support/temp_dir.h"

namespace zelvo::test {
namespace {

TEST(WindowArguments, AMessageBoxSaysWhatIsWrongAndTheProgramEndsWithStatusTwo) {
    TempDir dir;
    ChildProgram program(dir.Path(), "zelvo-config", {"--simulte", "U"});
    ASSERT_TRUE(program.Started());
    const std::optional<XWindowId> box = WaitForWindowOf(program, "zelvo-config");
    ASSERT_TRUE(box) << program.ErrorOutput();
    EXPECT_EQ(program.ErrorOutput(),
              "zelvo-config: unknown option \"--simulte\"; zelvo-config --help lists the "
              "arguments it takes\n");
    // The box stands alone: no main window behind it, and the program waits for the box.
    EXPECT_FALSE(ShowsWindow(program, "Zelvo Parachute"));
    EXPECT_FALSE(program.WaitForExit(200));
    ASSERT_TRUE(Xdotool("windowfocus --sync " + std::to_string(*box) + " key Return"));
    const std::optional<int> status = program.WaitForExit(5000);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, 2);
    EXPECT_FALSE(ShowsWindow(program, "Zelvo Parachute"));
}

// "--sim-no-access": the board is on the bus but may not be opened, and the window says so.
TEST(WindowArguments, TheSimulatedBoardRefusesTheWindowAsItRefusesZelvoCli) {
    TempDir dir;
    ChildProgram program(dir.Path(), "zelvo-config", {"--simulate", "U", "--sim-no-access"});
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(WaitForWindowOf(program, "Zelvo Parachute")) << program.ErrorOutput();
    const std::optional<XWindowId> notice = WaitForWindowOf(program, kBlockedBoardCaption);
    ASSERT_TRUE(notice) << program.ErrorOutput();
    EXPECT_EQ(program.ErrorOutput(), "");
}

// At a scale of 2 the window is larger than the test's screen (about 1800 of its pixels wide on
// 1280): it takes the screen's size and place, and scrolls what does not fit, rather than
// hanging off the screen's edges.
TEST(WindowArguments, AtALargeScaleTheWindowFitsTheScreen) {
    TempDir dir;
    setenv("GDK_SCALE", "2", 1);
    ChildProgram program(dir.Path(), "zelvo-config", {"--simulate", "R"});
    unsetenv("GDK_SCALE");
    ASSERT_TRUE(program.Started());
    const std::optional<XWindowId> window = WaitForWindowOf(program, "Zelvo Parachute");
    ASSERT_TRUE(window) << program.ErrorOutput();
    const std::optional<WindowPlace> place = PlaceOf(*window);
    ASSERT_TRUE(place);
    std::printf("Window at %d,%d, %dx%d, on a screen %dx%d\n", place->window.x, place->window.y,
                place->window.width, place->window.height, place->screen.width,
                place->screen.height);
    EXPECT_TRUE(place->screen.Contains(place->window));
    EXPECT_GE(place->window.width * 10, place->screen.width * 9);
}

}  // namespace
}  // namespace zelvo::test
