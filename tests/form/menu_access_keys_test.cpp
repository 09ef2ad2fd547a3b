/*
 * Checks how menu items that lack an access key are given one, so that items of the same menu do
 * not share a key.
 */
#include "form/menu_access_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/form.h"
#include "form/templates.h"

namespace zelvo {
namespace {

TEST(MenuAccessKeys, EveryItemOfTheMainMenuGetsAKeyOfItsOwnMenu) {
    const Form window = BuildMainWindowForm();
    const std::vector<std::string> texts = MenuTextsWithAccessKeys(window.Menu());
    const std::vector<std::string> expected = {
        "&File",
        "&Open",
        "&Save Set to file",
        "E&xit",
        "&Tools",
        "&Update Firmware",
        "&Total Clear/Reset",
        "&Clear Binding",
        "&Restore Backup...",
        "C&hoose Board...",
        "R&estart Device",
        "&Servo Units...",
        "&Milliseconds",
        "&Degrees, Gear ratio 1:1",
        "\b&Help",
        "&About",
    };
    EXPECT_EQ(texts, expected);
}

TEST(MenuAccessKeys, KeysAreOnlyTakenOnceAndAmpersandsStayPlain) {
    // Alpha takes A, so alpha, compared without case, moves on to l, and A&&B skips its literal
    // ampersand and takes B. Keys are counted per menu: the nested Alpha may use A again, while
    // Mine finds M taken by Menu and takes i.
    const std::vector<MenuItem> items = {
        {kNoControlId, "&Menu", 0, true},
        {1, "Alpha", 1},
        {2, "alpha", 1},
        {3, "A&&B", 1},
        {4, "123", 1},
        {5, "--", 1},
        {kNoControlId, "Sub", 1, true},
        {6, "Alpha", 2},
        {kNoControlId, "Mine", 0, true},
    };
    const std::vector<std::string> expected = {
        "&Menu", "&Alpha", "a&lpha", "A&&&B", "&123", "--", "&Sub", "&Alpha", "M&ine",
    };
    EXPECT_EQ(MenuTextsWithAccessKeys(items), expected);
}

}  // namespace
}  // namespace zelvo
