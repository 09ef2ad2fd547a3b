#include "form/widened_columns.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

int TwoPixelsPerUnit(int units) {
    return units * 2;
}

// A row as the main window has them, inside a frame: a label, a list, a button.
constexpr WidthNeed kFrame{5, 157, 0};
constexpr WidthNeed kLabel{11, 51, 80};
constexpr WidthNeed kList{69, 35, 70};
constexpr WidthNeed kButton{106, 50, 100};

TEST(WidenedColumns, WhatFitsStaysWhereTheDialogUnitsPutIt) {
    const WidenedColumns columns(TwoPixelsPerUnit, {kFrame, kLabel, kList, kButton});
    for (const WidthNeed& span : {kFrame, kLabel, kList, kButton}) {
        EXPECT_EQ(columns.Left(span.left), span.left * 2);
        EXPECT_EQ(columns.Width(span.left, span.width), span.width * 2);
    }
    EXPECT_EQ(columns.ExtraUpTo(415), 0);
}

TEST(WidenedColumns, ANarrowControlWidensAndWhatLiesRightOfItMovesAlong) {
    const struct {
        const char* what;
        int listPixels;
        int buttonPixels;
        int listExtra;    // put in at the list's right edge
        int buttonExtra;  // put in at the button's right edge
    } cases[] = {
        {"list", 81, 100, 11, 0},
        {"button", 70, 114, 0, 14},
        {"both", 83, 114, 13, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WidthNeed list{kList.left, kList.width, c.listPixels};
        const WidthNeed button{kButton.left, kButton.width, c.buttonPixels};
        // A control that starts where the list ends, and one right of everything.
        const WidthNeed adjacent{104, 2, 0};
        const WidthNeed beyond{168, 244, 0};
        const WidenedColumns columns(TwoPixelsPerUnit,
                                     {kFrame, kLabel, list, button, adjacent, beyond});
        EXPECT_EQ(columns.Left(kLabel.left), 22);
        EXPECT_EQ(columns.Width(kLabel.left, kLabel.width), 102);
        EXPECT_EQ(columns.Left(list.left), 138);
        EXPECT_EQ(columns.Width(list.left, list.width), std::max(70, c.listPixels));
        EXPECT_EQ(columns.Left(adjacent.left), 208 + c.listExtra);
        EXPECT_EQ(columns.Left(button.left), 212 + c.listExtra);
        EXPECT_EQ(columns.Width(button.left, button.width), std::max(100, c.buttonPixels));
        // The frame spans both edges; what lies right of the frame moves by all that went in.
        EXPECT_EQ(columns.Width(kFrame.left, kFrame.width), 314 + c.listExtra + c.buttonExtra);
        EXPECT_EQ(columns.Left(beyond.left), 336 + c.listExtra + c.buttonExtra);
        EXPECT_EQ(columns.ExtraUpTo(415), c.listExtra + c.buttonExtra);
    }
}

TEST(WidenedColumns, AWideControlTakesWhatItsInsideAlreadyGotFirst) {
    // The frame needs 20 pixels more; the button inside it already brought 14.
    const WidenedColumns columns(TwoPixelsPerUnit, {{5, 157, 334}, {106, 50, 114}, {69, 35, 70}});
    EXPECT_EQ(columns.Width(5, 157), 334);
    EXPECT_EQ(columns.Width(106, 50), 114);
    EXPECT_EQ(columns.ExtraUpTo(156), 14);
    EXPECT_EQ(columns.ExtraUpTo(162), 20);
}

}  // namespace
}  // namespace zelvo
