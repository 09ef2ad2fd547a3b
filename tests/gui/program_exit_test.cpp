// The program as the user starts it, in a process of its own against a simulated board: every
// way out of the window ends it with exit status 0.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "form/form.h"
#include "form/templates.h"
#include "gui/child_program.h"
#include "gui/form_view.h"
#include "gui/gui_support.h"
#include "gui/input_gate.h"
#include "gui/other_windows.h"
#include "platform/embedded_resources.h"
#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo::test {
namespace {

constexpr const char* kMainWindowTitle = "Zelvo Parachute";

// A point on the "Quit" button of the main window, from the top-left corner of its X window: the
// same window built here on the same display and fonts puts the button there too. Near its left
// edge, which only the fixed texts left of it decide: the lists of the program's window, filled
// from its board, may widen the button.
wxPoint QuitButtonOffset() {
    InputGate gate;
    EmbeddedResources resources;
    Form form = BuildMainWindowForm();
    auto* view = new FormView(form, gate, resources, FormView::Callbacks{});
    EXPECT_TRUE(RunUntil([view] { return view->IsShownOnScreen(); }));
    const wxRect button = view->Widget(kMenuExitId)->GetScreenRect();
    const wxPoint offset =
        button.GetPosition() + wxPoint(10, button.height / 2) - view->GetScreenPosition();
    view->Destroy();
    RunFor(20);
    return offset;
}

TEST(ProgramExit, QuitExitAndClosingTheWindowEndTheProgramWithStatusZero) {
    TempDir dir;
    // A board with the program's own firmware: no upgrade offer comes between start and exit.
    ASSERT_EQ(RunIn(dir.Path(), std::string(ZELVO_BIN_DIR) +
                                    "/zelvo-cli --simulate U --sim-state board.sim "
                                    "update-firmware --yes >/dev/null 2>&1"),
              0);
    const wxPoint quit = QuitButtonOffset();

    struct WayOut {
        const char* name;
        std::function<bool(XWindowId)> take;
    };
    const WayOut ways[] = {
        {"the Quit button",
         [&](XWindowId window) {
             return Xdotool("mousemove --window " + std::to_string(window) + " " +
                            std::to_string(quit.x) + " " + std::to_string(quit.y) + " click 1");
         }},
        {"File > Exit",
         [](XWindowId window) {
             return Xdotool("windowfocus --sync " + std::to_string(window) + " key alt+f x");
         }},
        {"the window's close box", [](XWindowId window) { return AskToClose(window); }},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        ChildProgram program(dir.Path(), "zelvo-config",
                             {"--simulate", "U", "--sim-state", "board.sim"});
        ASSERT_TRUE(program.Started());
        const std::optional<XWindowId> window = WaitForWindowOf(program, kMainWindowTitle);
        ASSERT_TRUE(window) << program.ErrorOutput();
        // The window shows before its start-up has read the board, and what the user does
        // during that read is dropped, as during every operation on the board: the way out is
        // taken again until the program ends.
        std::optional<int> status;
        for (int attempt = 0; attempt < 10 && !status; ++attempt) {
            const bool taken = way.take(*window);
            status = program.WaitForExit(1000);
            ASSERT_TRUE(taken || status) << attempt;
        }
        ASSERT_TRUE(status) << "still running";
        EXPECT_EQ(*status, 0) << program.ErrorOutput();
    }
}

}  // namespace
}  // namespace zelvo::test
