/*
 * Checks how the about box cuts its title and version out of a caption, and which colours a static
 * control gets from its id and an error flag. The caption cases exercise the text splitting alone,
 * while a second test builds the box and sends it commands until it closes. Both tables name the
 * failing row by its caption or id.
 */
#include <gtest/gtest.h>

#include "form/templates.h"
#include "ui/about_box.h"
#include "ui/static_colours.h"

namespace zelvo {
namespace {

struct AboutCase {
    const char* caption;
    const char* title;
    const char* version;
};

TEST(AboutBox, TitleAndVersionComeFromTheCaption) {
    // The title takes what stands before the bracket, the version what stands inside it, less a
    // leading word such as "ver." or "release ". Without a bracket the version falls back to 1.0;
    // a missing closing bracket is tolerated, but text after the closing one leaves the version
    // empty.
    const AboutCase cases[] = {
        {"Zelvo Parachute - Remote for Drones Software (ver.1.0.17)",
         "About Zelvo Parachute - Remote for Drones Software", "1.0.17"},
        {"Plain Caption", "About Plain Caption", "1.0"},
        {"Tool (version 2.5b)", "About Tool", "2.5b"},
        {"Tool (release 3.1 beta)", "About Tool", "3.1 beta"},
        {"Tool (ver.4.2", "About Tool", "4.2"},
        {"Tool (none)", "About Tool", "none"},
        {"(ver.1.2)", "About ", "1.2"},
        {"Tool (x) y", "About Tool", ""},
    };
    for (const AboutCase& c : cases) {
        const AboutText about = AboutTextOf(c.caption);
        EXPECT_EQ(about.title, c.title) << c.caption;
        EXPECT_EQ(about.version, c.version) << c.caption;
    }
}

TEST(AboutBox, FormShowsNameVersionAndMakerAndClosesOnOkOnly) {
    AboutBox box("Tool (ver.1.0.17)");
    const Form& form = box.GetForm();
    EXPECT_EQ(form.TemplateId(), kAboutBoxTemplateId);
    EXPECT_EQ(form.Caption(), "About Tool");
    EXPECT_EQ(form.GetText(kAboutTextId), "Tool\n\nVersion 1.0.17");
    bool makerFound = false;
    for (const Control& control : form.Controls()) {
        makerFound = makerFound || control.text == "\nZelvo Paramotors\n\nhttps://zelvo.example";
    }
    EXPECT_TRUE(makerFound);

    // Commands other than OK are refused and must leave the box open, so Closed is asked before OK
    // is sent.
    EXPECT_FALSE(box.OnCommand(2));
    EXPECT_FALSE(box.OnCommand(kAboutTextId));
    EXPECT_FALSE(box.Closed());
    EXPECT_TRUE(box.OnCommand(kAboutOkButtonId));
    EXPECT_TRUE(box.Closed());
    EXPECT_EQ(box.Result(), 1);
}

struct ColourCase {
    uint16_t id;
    bool error;
    std::optional<StaticColours> colours;
};

TEST(StaticColours, TableByControlAndErrorFlag) {
    const std::optional<StaticColours> none;
    const StaticColours label{std::nullopt, Rgb{217, 235, 219}};
    const StaticColours channel{std::nullopt, Rgb{217, 230, 235}};
    const StaticColours heading{Rgb{10, 0, 200}, std::nullopt};
    // The error flag decides the status line's colour: 255, 210, 210 with it and 195, 255, 190
    // without. Neighbouring ids can differ, as 1815 has the label colour and 1816 has none.
    const ColourCase cases[] = {
        {kStatusLineId, true, StaticColours{std::nullopt, Rgb{255, 210, 210}}},
        {kStatusLineId, false, StaticColours{std::nullopt, Rgb{195, 255, 190}}},
        {81, true, label},
        {80, false, label},
        {1811, false, label},
        {1815, false, label},
        {1829, false, label},
        {2128, false, label},
        {54, false, channel},
        {48, true, channel},
        {1826, false, channel},
        {2097, false, channel},
        {2111, false, channel},
        {2098, false, none},
        {2113, false, none},
        {53, false, StaticColours{std::nullopt, Rgb{150, 195, 155}}},
        {6398, false, heading},
        {10494, true, heading},
        {254, false, heading},
        {101, false, heading},
        {14590, false, heading},
        {55, false, none},
        {9103, true, none},
        {1816, false, none},
    };
    for (const ColourCase& c : cases) {
        EXPECT_EQ(StaticColoursOf(c.id, c.error), c.colours) << c.id;
    }
}

}  // namespace
}  // namespace zelvo
