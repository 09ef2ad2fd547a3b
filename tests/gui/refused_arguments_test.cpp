// The window program started from the desktop with arguments it does not take: a window program
// has no terminal there, so it says what is wrong in a message box as well, and opens no window.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gui/child_program.h"
#include "gui/other_windows.h"
#include "support/temp_dir.h"

namespace zelvo::test {
namespace {

TEST(RefusedArguments, AMessageBoxSaysWhatIsWrongAndTheProgramEndsWithStatusTwo) {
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

}  // namespace
}  // namespace zelvo::test
