// The pictures show what the game means by them: checked on the pixels that
// carry the meaning, not on every pixel, so the art can still be redrawn.
#include <algorithm>
#include <functional>
#include <string>

#include "tests/resources/headless_fixture.h"

namespace {

// The grey of the cells and face buttons; pictures are compared against it exactly.
const COLORREF kCellGrey = RGB(212, 208, 200);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlack = RGB(0, 0, 0);

// Unlit segments: red from 32 to 159 with green and blue under 32, so neither black nor the pure
// red of a lit segment passes.
bool IsDimRed(COLORREF c) {
    return GetRValue(c) >= 32 && GetRValue(c) < 160 && GetGValue(c) < 32 && GetBValue(c) < 32;
}
bool IsYellow(COLORREF c) {
    return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) < 100;
}
bool IsBlue(COLORREF c) {
    // Blue above 200 and above green, with red under 160: the flagged face's fill, which the
    // yellow of the other faces cannot pass.
    return GetBValue(c) > 200 && GetRValue(c) < 160 && GetBValue(c) > GetGValue(c);
}
bool IsPureBlue(COLORREF c) {
    return c == RGB(0, 0, 255);
}

class ArtTest : public HeadlessTest {
protected:
    HBITMAP Load(int id) {
        HBITMAP bitmap = LoadBitmapA(hinst, MAKEINTRESOURCEA(id));
        EXPECT_NE(bitmap, nullptr) << id;
        return bitmap;
    }
    // Scans every pixel within the width and height that getwidth and getheight report, and counts
    // those the predicate accepts.
    int Count(HBITMAP bitmap, const std::function<bool(COLORREF)>& wanted) {
        int count = 0;
        for (int y = 0; y < getheight(nullptr, bitmap); ++y)
            for (int x = 0; x < getwidth(nullptr, bitmap); ++x) count += wanted(BitmapPixel(bitmap, x, y)) ? 1 : 0;
        return count;
    }
};

// ---------------------------------------------------------------------------
// Digits: seven segments, lit pure red, unlit dim red, on black.

struct Segment {
    char name;
    int x, y;  // a pixel in the middle of the segment
};
// Digit pictures are 13 by 23 pixels, the bounds scanned below; each point is the middle of one
// segment.
const Segment kSegments[] = {
    {'a', 6, 2}, {'b', 10, 6}, {'c', 10, 16}, {'d', 6, 20}, {'e', 2, 16}, {'f', 2, 6}, {'g', 6, 11},
};
// Indexed by digit, the segments it lights. For example 7 lights a, b and c, so d, e, f and g must
// read dim red.
const char* const kLitSegments[10] = {
    "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg",
};

TEST_F(ArtTest, DigitsLightTheirSegmentsAndShowTheOthersDimly) {
    for (int digit = 0; digit < 10; ++digit) {
        HBITMAP bitmap = Load(IDB_DIGIT0 + digit);
        const std::string lit = kLitSegments[digit];
        for (const Segment& segment : kSegments) {
            SCOPED_TRACE(testing::Message() << "digit " << digit << " segment " << segment.name);
            COLORREF colour = BitmapPixel(bitmap, segment.x, segment.y);
            if (lit.find(segment.name) != std::string::npos) {
                EXPECT_EQ(colour, kRed);
            } else {
                EXPECT_TRUE(IsDimRed(colour)) << std::hex << colour;
            }
        }
        // The ground and the two holes of the figure are black.
        EXPECT_EQ(BitmapPixel(bitmap, 0, 0), kBlack);
        // (12, 22) is the bottom-right corner; (6, 6) and (6, 16) lie between the upright
        // segments, above and below g.
        EXPECT_EQ(BitmapPixel(bitmap, 12, 22), kBlack);
        EXPECT_EQ(BitmapPixel(bitmap, 6, 6), kBlack);
        EXPECT_EQ(BitmapPixel(bitmap, 6, 16), kBlack);
    }
}

TEST_F(ArtTest, EightLightsEverySegmentPixelThatAnyDigitUses) {
    // No digit may light a pixel that 8 leaves dark.
    HBITMAP eight = Load(IDB_DIGIT0 + 8);
    for (int digit = 0; digit < 10; ++digit) {
        HBITMAP bitmap = Load(IDB_DIGIT0 + digit);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 13; ++x) {
                if (BitmapPixel(bitmap, x, y) == kRed) {
                    ASSERT_EQ(BitmapPixel(eight, x, y), kRed) << digit;
                }
            }
    }
    // Together with the loop above, 8 lights every segment pixel fully and shows none dimly.
    EXPECT_EQ(Count(eight, IsDimRed), 0);
}

// ---------------------------------------------------------------------------
// Faces: round, on the button's grey, with a smile, sunglasses or a frown.

// The row of the mouth in a column: the lowest black pixel of the lower half
// that is well inside the outline.
int MouthRow(HBITMAP face, int x) {
    int row = -1;
    // Rows 9 to 15 are scanned top to bottom and the last black one inside the circle of radius 6
    // round (8, 8) is kept. In column 8 only rows 9 to 13 qualify, because row 14 gives 36, which
    // is not under 36. Returns -1 when none is black.
    for (int y = 9; y < 16; ++y) {
        bool inside = (x - 8) * (x - 8) + (y - 8) * (y - 8) < 36;
        if (inside && BitmapPixel(face, x, y) == kBlack) row = y;
    }
    return row;
}

// The longest run of black pixels in the eye rows, inside the outline.
int LongestBlackRunAcrossEyes(HBITMAP face) {
    int longest = 0;
    for (int y = 4; y < 8; ++y) {
        // The run restarts at each row and at each non-black pixel, so two separate eyes give two
        // short runs while a bar across both gives one long one.
        int run = 0;
        for (int x = 2; x < 15; ++x) {
            run = BitmapPixel(face, x, y) == kBlack ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

TEST_F(ArtTest, FacesAreRoundOnTheButtonGrey) {
    for (int face = 0; face < 4; ++face) {
        SCOPED_TRACE(face);
        HBITMAP bitmap = Load(IDB_FACE0 + face);
        EXPECT_EQ(BitmapPixel(bitmap, 0, 0), kCellGrey);
        EXPECT_EQ(BitmapPixel(bitmap, 16, 0), kCellGrey);
        EXPECT_EQ(BitmapPixel(bitmap, 0, 16), kCellGrey);
        EXPECT_EQ(BitmapPixel(bitmap, 16, 16), kCellGrey);
        EXPECT_EQ(BitmapPixel(bitmap, 8, 0), kBlack) << "the outline touches the top";
        EXPECT_EQ(BitmapPixel(bitmap, 0, 8), kBlack) << "and the left";
    }
}

TEST_F(ArtTest, FacesShowTheStateOfTheGame) {
    HBITMAP normal = Load(IDB_FACE0 + 0), won = Load(IDB_FACE0 + 1), lost = Load(IDB_FACE0 + 2),
            flagged = Load(IDB_FACE0 + 3);

    // (3, 8) is inside the outline on the left, in the face's fill: yellow for three faces, blue
    // for the flagged one.
    EXPECT_TRUE(IsYellow(BitmapPixel(normal, 3, 8)));
    EXPECT_TRUE(IsYellow(BitmapPixel(won, 3, 8)));
    EXPECT_TRUE(IsYellow(BitmapPixel(lost, 3, 8)));
    EXPECT_TRUE(IsBlue(BitmapPixel(flagged, 3, 8)));

    // Smiles dip in the middle, the frown rises there.
    for (HBITMAP smiling : {normal, won, flagged}) EXPECT_GT(MouthRow(smiling, 8), MouthRow(smiling, 5));
    // A larger row is lower in the picture, so a smile's middle sits below its side at column 5,
    // and the frown's middle sits above it.
    EXPECT_LT(MouthRow(lost, 8), MouthRow(lost, 5));

    // Sunglasses: one dark bar across both eyes; plain eyes leave gaps.
    EXPECT_GE(LongestBlackRunAcrossEyes(won), 9);
    EXPECT_LT(LongestBlackRunAcrossEyes(normal), 4);
    EXPECT_LT(LongestBlackRunAcrossEyes(lost), 4);
}

TEST_F(ArtTest, TheBlueFaceIsTheSmilingFaceRecoloured) {
    HBITMAP normal = Load(IDB_FACE0 + 0), flagged = Load(IDB_FACE0 + 3);
    // Across all 17 by 17 pixels the black and the grey pixels match, so only the fill colour may
    // differ between the two faces.
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 17; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_EQ(BitmapPixel(normal, x, y) == kBlack, BitmapPixel(flagged, x, y) == kBlack);
            EXPECT_EQ(BitmapPixel(normal, x, y) == kCellGrey, BitmapPixel(flagged, x, y) == kCellGrey);
        }
    }
}

// ---------------------------------------------------------------------------
// Cell pictures. They are copied opaquely onto a raised grey cell, so their
// ground must be the cell grey; the exploded mine stands on red.

TEST_F(ArtTest, CellPicturesStandOnTheirGround) {
    struct Ground {
        int id;
        int x, y;
        COLORREF colour;
    };
    // Each entry names a picture, one pixel of its ground and the colour that pixel must have.
    const Ground grounds[] = {
        {IDB_FLAG, 0, 0, kCellGrey},   {IDB_FLAG, 7, 0, kCellGrey},   {IDB_NOFLAG, 7, 0, kCellGrey},
        {IDB_NOFLAG, 0, 6, kCellGrey}, {IDB_MINE, 0, 0, kCellGrey},   {IDB_MINE, 12, 12, kCellGrey},
        {IDB_QMARK, 0, 9, kCellGrey},  {IDB_QMARK, 5, 9, kCellGrey},  {IDB_MINE2, 0, 0, kRed},
        {IDB_MINE2, 12, 12, kRed},     {IDB_MINE2, 12, 0, kRed},
    };
    for (const Ground& ground : grounds) {
        SCOPED_TRACE(testing::Message() << ground.id << " at " << ground.x << ", " << ground.y);
        EXPECT_EQ(BitmapPixel(Load(ground.id), ground.x, ground.y), ground.colour);
    }
}

TEST_F(ArtTest, TheFlagIsARedPennantOnABlackPole) {
    HBITMAP flag = Load(IDB_FLAG);
    EXPECT_GE(Count(flag, [](COLORREF c) { return c == kRed; }), 8);
    int tallestBlackColumn = 0;
    // Counts the black pixels in each column of the 8 by 10 area; the fullest column must have at
    // least 8.
    for (int x = 0; x < 8; ++x) {
        int column = 0;
        for (int y = 0; y < 10; ++y) column += BitmapPixel(flag, x, y) == kBlack ? 1 : 0;
        tallestBlackColumn = std::max(tallestBlackColumn, column);
    }
    EXPECT_GE(tallestBlackColumn, 8) << "a pole most of the picture's height";
    EXPECT_EQ(BitmapPixel(flag, 1, 9), kBlack) << "on a wide foot";
    EXPECT_EQ(BitmapPixel(flag, 7, 9), kBlack);
    // Any pixel other than red, black or cell grey fails.
    EXPECT_EQ(Count(flag, [](COLORREF c) { return c != kRed && c != kBlack && c != kCellGrey; }), 0);
}

TEST_F(ArtTest, TheStruckFlagIsCrossedCornerToCornerInBlue) {
    HBITMAP noflag = Load(IDB_NOFLAG);
    // The four corners of the 15 by 14 area and the middle point (7, 6) all lie on the two
    // diagonals.
    for (POINT corner : {POINT{0, 0}, POINT{14, 0}, POINT{0, 13}, POINT{14, 13}}) {
        EXPECT_TRUE(IsPureBlue(BitmapPixel(noflag, corner.x, corner.y))) << corner.x << ", " << corner.y;
    }
    EXPECT_TRUE(IsPureBlue(BitmapPixel(noflag, 7, 6)));
    EXPECT_GT(Count(noflag, [](COLORREF c) { return c == kRed; }), 0) << "the flag shows under the cross";
}

TEST_F(ArtTest, MinesAreBlackWithAWhiteHighlight) {
    for (int id : {IDB_MINE, IDB_MINE2}) {
        SCOPED_TRACE(id);
        HBITMAP mine = Load(id);
        // The centre (6, 6) and the tips of the top and left spikes must be black, and at least
        // one pure white pixel makes the highlight.
        EXPECT_EQ(BitmapPixel(mine, 6, 6), kBlack);
        EXPECT_EQ(BitmapPixel(mine, 6, 0), kBlack) << "a spike reaches the top";
        EXPECT_EQ(BitmapPixel(mine, 0, 6), kBlack) << "and the left";
        EXPECT_GT(Count(mine, [](COLORREF c) { return c == RGB(255, 255, 255); }), 0);
    }
}

TEST_F(ArtTest, TheExplodedMineIsTheSameMineOnPureRed) {
    HBITMAP mine = Load(IDB_MINE), exploded = Load(IDB_MINE2);
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            COLORREF plain = BitmapPixel(mine, x, y);
            // Every grey pixel of the plain mine must be pure red in the exploded one, and every
            // other pixel must be identical.
            EXPECT_EQ(BitmapPixel(exploded, x, y), plain == kCellGrey ? kRed : plain);
        }
    }
}

TEST_F(ArtTest, TheQuestionMarkIsBlackOnTheCellGrey) {
    HBITMAP qmark = Load(IDB_QMARK);
    int black = Count(qmark, [](COLORREF c) { return c == kBlack; });
    int grey = Count(qmark, [](COLORREF c) { return c == kCellGrey; });
    EXPECT_GT(black, 10);
    // Black and grey together fill all 6 * 10 pixels, so the picture uses no other colour.
    EXPECT_EQ(black + grey, 6 * 10);
    // The dot stands apart from the hook.
    EXPECT_EQ(BitmapPixel(qmark, 2, 9), kBlack);
    // (2, 9) is the dot, and (2, 7) just above it must be grey, leaving a gap between the dot and
    // the hook.
    EXPECT_EQ(BitmapPixel(qmark, 2, 7), kCellGrey);
}

}  // namespace
