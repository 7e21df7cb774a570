// Every picture the game uses loads from the program's resources with the size
// the game lays its windows out for, and initpics puts each in its place.
#include <vector>

#include "platform/internal.h"
#include "tests/resources/headless_fixture.h"

namespace {

struct PictureSize {
    int id;
    int width;
    int height;
};

// Ids are counted up from IDB_DIGIT0 and IDB_FACE0, so the digits and the faces must be numbered
// consecutively.
std::vector<PictureSize> BitmapSizes() {
    std::vector<PictureSize> sizes;
    for (int digit = 0; digit < 10; ++digit) sizes.push_back({IDB_DIGIT0 + digit, 13, 23});
    for (int face = 0; face < 4; ++face) sizes.push_back({IDB_FACE0 + face, 17, 17});
    sizes.push_back({IDB_FLAG, 8, 10});
    sizes.push_back({IDB_NOFLAG, 15, 14});
    sizes.push_back({IDB_MINE, 13, 13});
    sizes.push_back({IDB_QMARK, 6, 10});
    sizes.push_back({IDB_MINE2, 13, 13});
    return sizes;
}

using PicturesTest = HeadlessTest;

TEST_F(PicturesTest, EveryBitmapLoadsWithItsSize) {
    for (const PictureSize& expected : BitmapSizes()) {
        SCOPED_TRACE(expected.id);
        HBITMAP bitmap = LoadBitmapA(hinst, MAKEINTRESOURCEA(expected.id));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info{};
        // GetObjectA gives 0 when the handle is no bitmap.
        ASSERT_NE(GetObjectA(bitmap, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, expected.width);
        EXPECT_EQ(info.bmHeight, expected.height);
    }
}

TEST_F(PicturesTest, IconsLoadWithTheirSizes) {
    const PictureSize icons[] = {{IDI_SMALLICON, 16, 16}, {IDI_PROGRAMICON, 32, 32}};
    for (const PictureSize& expected : icons) {
        SCOPED_TRACE(expected.id);
        HICON icon = LoadIconA(hinst, MAKEINTRESOURCEA(expected.id));
        ASSERT_NE(icon, nullptr);
        std::vector<uint32_t> argb;
        int width = 0, height = 0;
        // An icon's size is read from its pixels through IconPixels.
        ASSERT_TRUE(platform::IconPixels(icon, argb, width, height));
        EXPECT_EQ(width, expected.width);
        EXPECT_EQ(height, expected.height);
    }
}

// Which picture is which is told by pixels: two bitmaps are the same picture
// when they have the same size and every pixel agrees.
bool SamePicture(HBITMAP a, HBITMAP b) {
    // A width of 0 gives false, so two pictures of no width never count as the same.
    int width = getwidth(nullptr, a), height = getheight(nullptr, a);
    if (width == 0 || width != getwidth(nullptr, b) || height != getheight(nullptr, b)) return false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each pixel is read through its own memory DC, so the two bitmaps are compared by
            // colour rather than by handle.
            if (BitmapPixel(a, x, y) != BitmapPixel(b, x, y)) return false;
        }
    }
    return true;
}

TEST_F(PicturesTest, InitpicsPutsEveryPictureInItsPlace) {
    // initpics must run before its globals are read.
    initpics();
    struct Place {
        const char* name;
        HBITMAP loaded;
        int id;
    };
    std::vector<Place> places;
    // Digit i must hold IDB_DIGIT0 + i, so the digits' order matters as well as their pictures.
    for (int digit = 0; digit < 10; ++digit) places.push_back({"numpic", numpic[digit], IDB_DIGIT0 + digit});
    for (int face = 0; face < 4; ++face) places.push_back({"facepic", facepic[face], IDB_FACE0 + face});
    places.push_back({"blpic[0]", blpic[0], IDB_FLAG});
    places.push_back({"noflagpic", noflagpic, IDB_NOFLAG});
    places.push_back({"minepic", minepic, IDB_MINE});
    places.push_back({"qmarkpic", qmarkpic, IDB_QMARK});
    places.push_back({"minepic2", minepic2, IDB_MINE2});

    for (const Place& place : places) {
        SCOPED_TRACE(testing::Message() << place.name << " from " << place.id);
        // A freshly loaded copy is compared by pixels, since its handle differs from the one
        // initpics stored.
        EXPECT_TRUE(SamePicture(place.loaded, LoadBitmapA(hinst, MAKEINTRESOURCEA(place.id))));
    }
    // Only blpic[0] gets a picture; slots 1 to 7 stay null.
    for (int unused = 1; unused < 8; ++unused) EXPECT_EQ(blpic[unused], nullptr);
}

TEST_F(PicturesTest, PicturesThatDoNotLoadStayNull) {
    // The first call fills every picture, so the second call must clear them rather than leave the
    // old ones.
    initpics();
    const ResourceTable empty = {nullptr, 0};
    // Points hinst at a table with no entries, so every load fails.
    hinst = platform::InstanceOf(&empty);
    initpics();
    for (HBITMAP digit : numpic) EXPECT_EQ(digit, nullptr);
    for (HBITMAP face : facepic) EXPECT_EQ(face, nullptr);
    EXPECT_EQ(blpic[0], nullptr);
    EXPECT_EQ(noflagpic, nullptr);
    EXPECT_EQ(minepic, nullptr);
    EXPECT_EQ(qmarkpic, nullptr);
    EXPECT_EQ(minepic2, nullptr);
}

}  // namespace
