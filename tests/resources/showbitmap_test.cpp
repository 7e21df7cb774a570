// showbitmap copies a whole bitmap into a rectangle, getwidth and getheight
// read a bitmap's size; a null bitmap draws nothing and has no size.
#include "tests/resources/canvas_fixture.h"

namespace {

using ShowBitmapTest = CanvasTest;

// Draws the bitmap unscaled at (30, 40) and expects a return of 0. The test then compares each of
// the 13 by 13 pixels against BitmapPixel's reading of the source. ASSERT_EQ stops at the first
// mismatch and prints its i, j.
TEST_F(ShowBitmapTest, DrawsEveryPixelOfTheBitmapAtItsPlace) {
    HBITMAP mine = LoadBitmapA(hinst, MAKEINTRESOURCEA(IDB_MINE2));
    ASSERT_NE(mine, nullptr);
    const int x = 30, y = 40;
    EXPECT_EQ(showbitmap(dc, mine, x, y, 13, 13), 0);
    for (int j = 0; j < 13; ++j)
        for (int i = 0; i < 13; ++i) ASSERT_EQ(At(x + i, y + j), BitmapPixel(mine, i, j)) << i << ", " << j;
    // Not a pixel outside the rectangle.
    for (int i = -1; i <= 13; ++i) {
        // The frame checks cover rows y-1 and y+13 from x-1 to x+13, corners included, then
        // columns x-1 and x+13 for the 13 rows between them.
        EXPECT_EQ(At(x + i, y - 1), kPaper);
        EXPECT_EQ(At(x + i, y + 13), kPaper);
    }
    for (int j = 0; j < 13; ++j) {
        EXPECT_EQ(At(x - 1, y + j), kPaper);
        EXPECT_EQ(At(x + 13, y + j), kPaper);
    }
}

// The 13 by 23 source is copied into 26 by 46, an exact doubling. So source pixel (i, j) must
// appear at (2+2i, 3+2j) and at its diagonal neighbour; for i=0, j=0 that is (2, 3) and (3, 4).
// The two last checks take the first pixel past the right edge and past the bottom.
TEST_F(ShowBitmapTest, StretchesTheWholeBitmapToTheRectangle) {
    HBITMAP digit = LoadBitmapA(hinst, MAKEINTRESOURCEA(IDB_DIGIT0 + 7));
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(showbitmap(dc, digit, 2, 3, 26, 46), 0);
    for (int j = 0; j < 23; ++j)
        for (int i = 0; i < 13; ++i) {
            COLORREF source = BitmapPixel(digit, i, j);
            ASSERT_EQ(At(2 + 2 * i, 3 + 2 * j), source) << i << ", " << j;
            ASSERT_EQ(At(2 + 2 * i + 1, 3 + 2 * j + 1), source) << i << ", " << j;
        }
    EXPECT_EQ(At(2 + 26, 3), kPaper);
    EXPECT_EQ(At(2, 3 + 46), kPaper);
}

// A null bitmap still returns 0. Every seventh pixel in each direction is sampled, not all of
// them.
TEST_F(ShowBitmapTest, ANullBitmapDrawsNothing) {
    EXPECT_EQ(showbitmap(dc, nullptr, 0, 0, kSize, kSize), 0);
    for (int y = 0; y < kSize; y += 7)
        for (int x = 0; x < kSize; x += 7) ASSERT_EQ(At(x, y), kPaper) << x << ", " << y;
}

// Each resource's size is checked against a fixed width and height. Only the width is also checked
// with a null drawing context, and a null bitmap gives 0 for both.
TEST_F(ShowBitmapTest, SizesComeFromTheBitmap) {
    struct Size {
        int id;
        int width, height;
    };
    for (Size expected : {Size{IDB_NOFLAG, 15, 14}, Size{IDB_QMARK, 6, 10}, Size{IDB_DIGIT0, 13, 23}}) {
        HBITMAP bitmap = LoadBitmapA(hinst, MAKEINTRESOURCEA(expected.id));
        EXPECT_EQ(getwidth(dc, bitmap), expected.width) << expected.id;
        EXPECT_EQ(getheight(dc, bitmap), expected.height) << expected.id;
        // The drawing context plays no part.
        EXPECT_EQ(getwidth(nullptr, bitmap), expected.width) << expected.id;
    }
    EXPECT_EQ(getwidth(dc, nullptr), 0);
    EXPECT_EQ(getheight(dc, nullptr), 0);
}

}  // namespace
