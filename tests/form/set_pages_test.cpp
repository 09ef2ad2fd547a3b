/*
 * Checks how the seven set pages are made and prepared: set 0 is the main window itself, and sets
 * 1 to 6 are separate forms that exist only once InitTabbedDialog has run. InitTrackBars sets up
 * the main window's sliders, and InitToolTips puts LED pictures and tips on the pages.
 * PrepareForms runs those steps together with two callbacks supplied by the caller, and its test
 * uses the state each callback sees to prove the order.
 */
#include "form/set_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "form/templates.h"

namespace zelvo {
namespace {

TEST(SetPages, OnlyTheMainWindowBeforeTheTabsAreMade) {
    SetPages pages;
    EXPECT_EQ(pages.Page(0), &pages.MainWindow());
    EXPECT_EQ(pages.MainWindow().TemplateId(), 300);
    // Sets 1 and 6 are in range but not made yet, while -1 and 7 are out of range. Both cases give
    // a null page.
    for (int set : {1, 6, -1, 7}) {
        EXPECT_EQ(pages.Page(set), nullptr) << set;
    }
}

TEST(SetPages, TabbedDialogMakesSevenTabsAndSixHiddenPages) {
    SetPages pages;
    InitTabbedDialog(pages);
    Form& main = pages.MainWindow();
    ASSERT_EQ(main.ItemCount(kTabControlId), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(main.ItemText(kTabControlId, i), "Set #" + std::to_string(i + 1));
    }
    EXPECT_EQ(main.GetSelection(kTabControlId), 0);

    const DialogRect tabs = main.Find(kTabControlId)->rect;
    EXPECT_EQ(pages.Page(0), &main);
    for (int set = 1; set < 7; ++set) {
        const Form* page = pages.Page(set);
        ASSERT_NE(page, nullptr) << set;
        EXPECT_NE(page, &main);
        EXPECT_EQ(page->TemplateId(), 302) << set;
        EXPECT_FALSE(page->IsShown()) << set;
        EXPECT_EQ(page->OriginX(), tabs.x);
        EXPECT_EQ(page->OriginY(), tabs.y);
        // Each page is a Form of its own.
        for (int other = 1; other < set; ++other) {
            EXPECT_NE(page, pages.Page(other));
        }
    }
    EXPECT_EQ(pages.Page(7), nullptr);
    // The pages differ from the main window where the main window has more.
    EXPECT_TRUE(main.Has(0xC013));
    EXPECT_FALSE(pages.Page(1)->Has(0xC013));
    EXPECT_TRUE(pages.Page(1)->Has(0xC718));
}

TEST(InitTrackBars, RangesByWidthAndTicksOnServoPositions) {
    SetPages pages;
    InitTabbedDialog(pages);
    Form& main = pages.MainWindow();
    main.SetPos(0x8712, 40);  // anything left over is put back to 0
    InitTrackBars(main);
    struct Case {
        uint16_t code;
        int32_t max;
        std::vector<int32_t> ticks;
    };
    // A maximum of 1 makes 0x8009 a two-position slider; the others run to 255. Only some of those
    // have the tick at 150, so a rule that ticks every wide slider would fail.
    const Case cases[] = {
        {0x8009, 1, {}},      {0x8711, 255, {150}}, {0x8712, 255, {}}, {0x8713, 255, {150}},
        {0x8717, 255, {150}}, {0x8721, 255, {150}}, {0x8722, 255, {}}, {0x8725, 255, {}},
    };
    for (const Case& c : cases) {
        const Control* slider = main.Find(c.code);
        ASSERT_NE(slider, nullptr) << c.code;
        EXPECT_EQ(slider->rangeMin, 0) << c.code;
        EXPECT_EQ(slider->rangeMax, c.max) << c.code;
        EXPECT_EQ(slider->position, 0) << c.code;
        EXPECT_EQ(slider->ticks, c.ticks) << c.code;
    }
    // The pages' sliders keep their template state.
    const Control* pageSlider = pages.Page(1)->Find(0x8711);
    EXPECT_EQ(pageSlider->rangeMax, 100);
    EXPECT_TRUE(pageSlider->ticks.empty());
}

TEST(InitToolTips, LedPatternFollowsTheSetNumber) {
    SetPages pages;
    InitTabbedDialog(pages);
    InitToolTips(pages);
    const uint16_t R = kRedLedBitmap, D = kDarkLedBitmap, G = kGreenLedBitmap;
    // The first three LEDs show the set number in binary, lowest bit first, with red for 1: Set #5
    // is 101, so red, dark, red. The fourth is green on every page.
    const std::vector<std::vector<uint16_t>> expected = {
        {R, D, D, G}, {D, R, D, G}, {R, R, D, G}, {D, D, R, G},
        {R, D, R, G}, {D, R, R, G}, {R, R, R, G},
    };
    for (int set = 0; set < 7; ++set) {
        std::vector<uint16_t> shown;
        for (uint16_t id : kLedPictureIds) {
            shown.push_back(pages.Page(set)->Find(id)->pictureId);
        }
        EXPECT_EQ(shown, expected[set]) << "Set #" << set + 1;
    }
}

TEST(InitToolTips, TipsOnTheControlsEachPageHas) {
    SetPages pages;
    InitTabbedDialog(pages);
    InitToolTips(pages);
    const Form& main = pages.MainWindow();
    const Form& page = *pages.Page(3);
    struct Case {
        const Form* form;
        uint16_t id;
        const char* tip;
    };
    // The same wording can sit on different ids: the CH1 tip is on 16403 in the main window and on
    // 16407 in a page, so the ids of one form cannot be reused for the other.
    const Case cases[] = {
        {&main, 9103, "Serial number of the Device"},
        {&main, 9106, "Firmware version of the Device"},
        {&main, 16403, "Apply chosen value to CH1 servo (hardware test)"},
        {&main, 16408, "Apply chosen value to servo (hardware test)"},
        {&page, 16401, "Apply chosen value to CH0 servo (hardware test)"},
        {&page, 18449, "Apply chosen value to CH2 servo (hardware test)"},
        {&page, 16407, "Apply chosen value to CH1 servo (hardware test)"},
        {&page, 16409, "Apply chosen value to servo (hardware test)"},
        {&page, 53,
         "LED indicators on Aerolune board shows this combination when profile is selected"},
        {&main, 8, ""},  // Test Sequence has none
        {&main, 9101, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.form->Has(c.id)) << c.id;
        EXPECT_EQ(c.form->Find(c.id)->toolTip, c.tip) << c.id;
    }
    EXPECT_FALSE(page.Has(9103));
}

TEST(PrepareForms, RunsTheStepsInOrderAndEveryPageOnce) {
    SetPages pages;
    std::vector<std::pair<const Form*, int>> prepared;
    // Each flag starts at the value that fails the test, so a callback that never runs cannot pass
    // unnoticed.
    bool comboSawSliders = false;
    bool comboSawToolTips = true;
    SettingsSetUp settings;
    settings.initComboBoxes = [&](Form& main) {
        // A maximum of 255 shows that InitTrackBars has run, and the empty tip that InitToolTips
        // has not. The green LED checked in the page callback shows that by then it has.
        comboSawSliders = main.Find(0x8711)->rangeMax == 255;
        comboSawToolTips = !main.Find(9103)->toolTip.empty();
        main.AddItem(kDefaultProfileChoiceId, "#1", 0);
    };
    settings.prepareSetPage = [&](Form& page, int set) {
        EXPECT_EQ(page.Find(kLedPictureIds[3])->pictureId, kGreenLedBitmap) << set;
        prepared.emplace_back(&page, set);
    };
    ASSERT_TRUE(PrepareForms(pages, settings));
    EXPECT_TRUE(comboSawSliders);
    EXPECT_FALSE(comboSawToolTips);
    EXPECT_EQ(pages.MainWindow().ItemCount(kDefaultProfileChoiceId), 1);
    ASSERT_EQ(prepared.size(), 7u);
    for (int set = 0; set < 7; ++set) {
        EXPECT_EQ(prepared[set].first, pages.Page(set));
        EXPECT_EQ(prepared[set].second, set);
    }
}

TEST(PrepareForms, RefusesWithoutTheSettingsSteps) {
    SettingsSetUp onlyCombo;
    onlyCombo.initComboBoxes = [](Form&) {};
    SettingsSetUp onlyPages;
    onlyPages.prepareSetPage = [](Form&, int) {};
    // Either callback alone is not enough. The refusal must come before the tabs are set up, so
    // there are no pages and no tab items afterwards.
    for (const SettingsSetUp* settings : {&onlyCombo, &onlyPages}) {
        SetPages pages;
        EXPECT_FALSE(PrepareForms(pages, *settings));
        EXPECT_EQ(pages.Page(1), nullptr);
        EXPECT_EQ(pages.MainWindow().ItemCount(kTabControlId), 0);
    }
}

}  // namespace
}  // namespace zelvo
