/*
 * Looks up pictures by id from the embedded resources and renders each at its natural size and at
 * 2.5 times that, judging the drawn content by its number of distinct colours rather than against
 * reference pixels.
 */
#include <gtest/gtest.h>

#include <set>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "gui/picture_store.h"
#include "platform/embedded_resources.h"

namespace zelvo::test {
namespace {

// How many different colours a rendering holds: a blank or failed drawing has one.
size_t ColourCount(const wxBitmap& bitmap) {
    const wxImage image = bitmap.ConvertToImage();
    std::set<unsigned long> colours;
    const unsigned char* data = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) {
        // Packs red, green and blue into one key, so (1, 2, 3) becomes 0x010203; wxImage holds
        // alpha in a separate buffer, so transparency does not count as a colour.
        colours.insert((data[3 * i] << 16) | (data[3 * i + 1] << 8) | data[3 * i + 2]);
    }
    return colours.size();
}

TEST(PictureStore, EveryPictureOfTheWindowDrawsAtAnySize) {
    EmbeddedResources resources;
    PictureStore pictures(resources);
    const struct {
        uint16_t id;
        wxSize natural;
        size_t minimumColours;
    } cases[] = {
        {12400, {400, 192}, 20}, {10352, {461, 219}, 20}, {50, {7, 8}, 2},
        {51, {7, 8}, 2},         {52, {7, 8}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const wxBitmapBundle bundle = pictures.Picture(c.id);
        ASSERT_TRUE(bundle.IsOk());
        EXPECT_EQ(bundle.GetDefaultSize(), c.natural);
        for (double scale : {1.0, 2.5}) {
            // The cast drops fractions: 7x8 at 2.5 asks for 17x20, and the bitmap must match that
            // truncated size exactly.
            const wxSize size(static_cast<int>(c.natural.x * scale),
                              static_cast<int>(c.natural.y * scale));
            const wxBitmap bitmap = bundle.GetBitmap(size);
            ASSERT_TRUE(bitmap.IsOk());
            EXPECT_EQ(bitmap.GetSize(), size);
            EXPECT_GE(ColourCount(bitmap), c.minimumColours);
        }
    }
    // An id without a picture must give an empty bundle.
    EXPECT_FALSE(pictures.Picture(999).IsOk());
    EXPECT_FALSE(pictures.Icons(3).IsEmpty());
}

}  // namespace
}  // namespace zelvo::test
