// What to do after a failure, as each face says it: the command line names zelvo-cli's commands
// (its scripts and users rely on the words), the window names its menu items.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "firmware/update_failure.h"
#include "firmware/way_back.h"
#include "form/menu_path.h"
#include "form/templates.h"

namespace zelvo {
namespace {

TEST(MenuPath, NamesAnItemThroughItsPopUpsWithoutAccessKeyMarks) {
    struct Case {
        uint16_t id;
        const char* path;
    };
    // The path joins the pop-ups above an item with " > " and drops the access-key marks; an id
    // the menu does not have, such as 12345, gives an empty path.
    const Case cases[] = {
        {kMenuRestoreBackupId, "Tools > Restore Backup..."},
        {kMenuUpdateFirmwareId, "Tools > Update Firmware"},
        {kMenuOpenId, "File > Open"},
        {kMenuMillisecondsId, "Tools > Servo Units... > Milliseconds"},
        {kMenuAboutId, "Help > About"},
        {12345, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuPath(MainMenuTemplate(), c.id), c.path) << c.id;
    }
    // A doubled ampersand stands for one literal ampersand, so one must survive while the single
    // marks go: "Cut && &Paste" becomes "Cut & Paste".
    const MenuTemplate ampersand{
        0, {{kNoControlId, "&Edit", 0, true, false}, {7, "Cut && &Paste", 1, false, false}}};
    EXPECT_EQ(MenuPath(ampersand, 7), "Edit > Cut & Paste");
}

TEST(WayBack, TheCommandLineKeepsItsCommandAndTheWindowNamesItsMenu) {
    EXPECT_EQ(WayBackText("R-20261216-112243", Face::CommandLine),
              "The settings the board held before are saved in the backup R-20261216-112243.\n"
              "To write them back: zelvo-cli restore R-20261216-112243 (in the window: Tools > "
              "Restore Backup...)");
    EXPECT_EQ(WayBackText("R-20261216-112243", Face::Window),
              "The settings the board held before are saved in the backup R-20261216-112243.\n"
              "To write them back: Tools > Restore Backup...");
    // Without a backup id there is nothing to restore, so either face gets no advice and the
    // failure message comes back unchanged, with no blank line after it.
    for (const Face face : {Face::CommandLine, Face::Window}) {
        EXPECT_EQ(WayBackText("", face), "");
        EXPECT_EQ(WithWayBack("Failed.", "", face), "Failed.");
        EXPECT_EQ(WithWayBack("Failed.", "U-1", face), "Failed.\n\n" + WayBackText("U-1", face));
    }
}

TEST(WayBack, AFailedUpdateIsRunAgainFromWhereTheUserIs) {
    for (const BoardAfterUpdate state :
         {BoardAfterUpdate::Unchanged, BoardAfterUpdate::Incomplete, BoardAfterUpdate::InUpdateMode,
          BoardAfterUpdate::LoaderWaits, BoardAfterUpdate::NotBack,
          BoardAfterUpdate::OtherFirmware}) {
        // Adds the state's number to a failure message, since the checks below are the same for
        // each state.
        SCOPED_TRACE(static_cast<int>(state));
        const UpdateFailure failure{"The board did not answer.", state};
        const std::string line = UpdateFailureText(failure, "R-1", Face::CommandLine);
        const std::string window = UpdateFailureText(failure, "R-1", Face::Window);
        // The first letter is left off so that the words match both at the start of a sentence and
        // inside one.
        EXPECT_THAT(line, ::testing::HasSubstr("un the update again"));
        EXPECT_THAT(line, ::testing::HasSubstr("zelvo-cli restore R-1"));
        EXPECT_THAT(window, ::testing::HasSubstr("un Tools > Update Firmware again"));
        EXPECT_THAT(window, ::testing::HasSubstr("To write them back: Tools > Restore Backup..."));
        // The window text must hold none of the command line's wording; looking only for the menu
        // path would not notice both being shown.
        EXPECT_THAT(window, ::testing::Not(::testing::HasSubstr("zelvo-cli")));
        EXPECT_THAT(window, ::testing::Not(::testing::HasSubstr("the update again")));
    }
    // The command line's words stay as they were.
    EXPECT_EQ(UpdateFailureText({"The commit was refused.", BoardAfterUpdate::LoaderWaits}, "",
                                Face::CommandLine),
              "The commit was refused.\nThe board's loader refuses the application it holds and "
              "waits for a good image. Run the update again: it needs no working application on "
              "the board.");
}

}  // namespace
}  // namespace zelvo
