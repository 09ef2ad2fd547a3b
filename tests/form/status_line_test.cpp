/*
 * Checks the one-byte status codes and how ShowStatus puts them on a form's status line. The low
 * seven bits pick the text and bit 0x80 is the error flag, which ShowStatus both returns and sets
 * as the control's error state. The tests run on the main window's form, except the last, whose
 * set-page form has no status line.
 */
#include "form/status_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "form/templates.h"

namespace zelvo {
namespace {

TEST(ShowStatus, EveryTextWithAndWithoutTheErrorBit) {
    const char* texts[] = {"OK",      "OK",      "Undefined", "No RX",  "USB I/O Error", "No ACK0",
                           "No ACK1", "No ACK2", "No ACK",    "Burned", "Failed"};
    Form main = BuildMainWindowForm();
    for (uint8_t index = 0; index < 11; ++index) {
        // From index 1 on, the code without the bit follows one with it, so it has to clear the
        // error left behind.
        for (uint8_t errorBit : {0x00, 0x80}) {
            auto code = static_cast<StatusCode>(index | errorBit);
            bool flag = ShowStatus(main, kStatusLineId, code);
            EXPECT_EQ(flag, errorBit != 0) << int(index);
            EXPECT_EQ(main.HasError(kStatusLineId), errorBit != 0) << int(index);
            EXPECT_EQ(main.GetText(kStatusLineId), texts[index]) << int(index);
        }
    }
}

TEST(ShowStatus, NamedCodes) {
    struct Case {
        StatusCode code;
        uint8_t value;
        const char* text;
        bool error;
    };
    // The bit adds 128: USB I/O Error is 128 + 4 and Failed is 128 + 10, the indexes of their
    // texts in the first test's table.
    const Case cases[] = {
        {StatusCode::Ok, 0, "OK", false},
        {StatusCode::UsbIoError, 132, "USB I/O Error", true},
        {StatusCode::Failed, 138, "Failed", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<uint8_t>(c.code), c.value);
        EXPECT_STREQ(StatusText(c.code), c.text);
        EXPECT_EQ(IsError(c.code), c.error);
    }
}

TEST(ShowStatus, ErrorColourComesAndGoesWithTheCodes) {
    Form main = BuildMainWindowForm();
    std::vector<FormEvent> events;
    main.Subscribe([&](const FormEvent& e) { events.push_back(e); });

    EXPECT_TRUE(ShowStatus(main, kStatusLineId, StatusCode::UsbIoError));
    EXPECT_EQ(main.GetText(kStatusLineId), "USB I/O Error");
    EXPECT_TRUE(main.HasError(kStatusLineId));
    EXPECT_FALSE(ShowStatus(main, kStatusLineId, StatusCode::Ok));
    EXPECT_EQ(main.GetText(kStatusLineId), "OK");
    EXPECT_FALSE(main.HasError(kStatusLineId));
    EXPECT_TRUE(ShowStatus(main, kStatusLineId, StatusCode::Failed));
    EXPECT_EQ(main.GetText(kStatusLineId), "Failed");

    const std::vector<FormEvent> expected = {
        {kStatusLineId, FormChange::Error}, {kStatusLineId, FormChange::Text},
        {kStatusLineId, FormChange::Error}, {kStatusLineId, FormChange::Text},
        {kStatusLineId, FormChange::Error}, {kStatusLineId, FormChange::Text},
    };
    // Each of the three calls changes both the error state and the text, and must report the error
    // first.
    EXPECT_EQ(events, expected);
    // Only the status line changes colour.
    EXPECT_FALSE(main.HasError(kSerialNumberTextId));
}

TEST(ShowStatus, IndexWithoutTextReadsUndefined) {
    Form main = BuildMainWindowForm();
    // 0x8B is the bit plus 11, the first index past the eleven texts.
    EXPECT_TRUE(ShowStatus(main, kStatusLineId, static_cast<StatusCode>(0x8B)));
    EXPECT_EQ(main.GetText(kStatusLineId), "Undefined");
    EXPECT_FALSE(ShowStatus(main, kStatusLineId, static_cast<StatusCode>(0x7F)));
    EXPECT_EQ(main.GetText(kStatusLineId), "Undefined");
}

TEST(ShowStatus, AnswersTheFlagOnAFormWithoutTheControl) {
    Form page = BuildForm(SetPageTemplate());
    // The flag comes from the code alone, since there is no control here to hold it.
    EXPECT_TRUE(ShowStatus(page, kStatusLineId, StatusCode::Failed));
    EXPECT_FALSE(ShowStatus(page, kStatusLineId, StatusCode::Ok));
    EXPECT_FALSE(page.Has(kStatusLineId));
}

}  // namespace
}  // namespace zelvo
