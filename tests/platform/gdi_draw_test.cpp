// Fills, lines and single pixels land on exactly the pixels asked for, and
// never outside the context's clip.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "gdi_fixture.h"

using gdi_test::kInvalidColour;
using gdi_test::PixelCanvas;

namespace {

// kPaint marks drawn pixels. kGround is the same RGB(1, 2, 3) that PixelCanvas uses as its default
// ground, so canvases built without a ground colour can still be counted with kGround.
const COLORREF kGround = RGB(1, 2, 3);
const COLORREF kPaint = RGB(200, 10, 20);

// One FillRect scenario. A logical point lands at logical plus origin on the surface: with origin
// {6, 4}, the rect {0, 0, 3, 2} becomes {6, 4, 9, 6}. The clip then cuts it, and so do the
// surface's own bounds.
struct FillCase {
    const char* name;
    POINT origin;
    RECT clip;      // surface coordinates
    RECT rect;      // logical coordinates
    RECT expected;  // the surface pixels that must change, right and bottom exclusive
};
// Named in test listings and failures by its name, not as a dump of its bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillRectTest : public ::testing::TestWithParam<FillCase> {};

// Every pixel of the 20 x 16 canvas is checked, so a stray painted pixel fails just as a missing
// one does. ASSERT stops at the first bad pixel, so each case reports one failure at most.
TEST_P(FillRectTest, PaintsExactlyTheClippedRectangle) {
    const FillCase& c = GetParam();
    // The 20 x 16 size must match kWhole and the loop bounds below; changing one means changing
    // all three.
    PixelCanvas canvas(20, 16, kGround, c.origin, c.clip);
    HBRUSH brush = CreateSolidBrush(kPaint);
    // FillRect reports success even when nothing is painted: the empty, inverted and far-outside
    // cases also expect a nonzero result.
    EXPECT_NE(FillRect(canvas.dc, &c.rect, brush), 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= c.expected.left && x < c.expected.right && y >= c.expected.top &&
                                y < c.expected.bottom;
            ASSERT_EQ(canvas.At(x, y), inside ? kPaint : kGround) << "pixel " << x << "," << y;
        }
    }
    DeleteObject(brush);
}

// No x satisfies 0 <= x < 0, so kNothing expects every pixel to keep kGround.
const RECT kWhole{0, 0, 20, 16};
const RECT kNothing{0, 0, 0, 0};

// ClippedBySurface: the clip reaches past the surface, so {-3, -3, 3, 30} is cut to the surface's
// {0, 0, 3, 16}. OriginAndClipTogether: {-6, -4, 100, 100} shifted by {6, 4} is {0, 0, 106, 104},
// then clipped to {6, 4, 12, 9}. FarOutsideDoesNotWrap: adding the origin to INT_MAX - 2 does not
// fit in an int, and the case requires that nothing is painted. WholeCoordinateRange: the full int
// range, shifted, still covers exactly the canvas.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillRectTest,
    ::testing::Values(
        FillCase{"RightAndBottomExclusive", {0, 0}, kWhole, {2, 3, 7, 5}, {2, 3, 7, 5}},
        FillCase{"OnePixel", {0, 0}, kWhole, {4, 4, 5, 5}, {4, 4, 5, 5}},
        FillCase{"EmptyWidth", {0, 0}, kWhole, {4, 4, 4, 9}, kNothing},
        FillCase{"Inverted", {0, 0}, kWhole, {9, 9, 4, 4}, kNothing},
        FillCase{"ClippedByClipRect", {0, 0}, {5, 5, 10, 8}, {0, 0, 20, 16}, {5, 5, 10, 8}},
        FillCase{"ClippedBySurface", {0, 0}, {-5, -5, 40, 40}, {-3, -3, 3, 30}, {0, 0, 3, 16}},
        FillCase{"LogicalOriginMoved", {6, 4}, kWhole, {0, 0, 3, 2}, {6, 4, 9, 6}},
        FillCase{"OriginAndClipTogether", {6, 4}, {6, 4, 12, 9}, {-6, -4, 100, 100}, {6, 4, 12, 9}},
        FillCase{"FarOutsideDoesNotWrap", {6, 4}, kWhole, {INT_MAX - 2, INT_MAX - 2, INT_MAX, INT_MAX}, kNothing},
        FillCase{"WholeCoordinateRange", {6, 4}, kWhole, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kWhole}),
    [](const ::testing::TestParamInfo<FillCase>& tested) { return std::string(tested.param.name); });

// A brush handle of COLOR_BTNFACE + 1 is treated as that system colour. It is the same 212, 208,
// 200 face colour that GetSysColor reports.
TEST(FillRect, SystemColourBrushesPaintTheirColour) {
    PixelCanvas canvas(4, 4);
    RECT all{0, 0, 4, 4};
    ASSERT_NE(FillRect(canvas.dc, &all, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNFACE + 1))), 0);
    EXPECT_EQ(canvas.At(0, 0), RGB(212, 208, 200));
    ASSERT_NE(FillRect(canvas.dc, &all, GetSysColorBrush(COLOR_WINDOW)), 0);
    EXPECT_EQ(canvas.At(3, 3), RGB(255, 255, 255));
}

// Four refusals: a pen in place of a brush, an unknown handle value, a null rect, and an unknown
// context. Each returns 0. A count of 16 ground pixels proves that none of the four wrote
// anything.
TEST(FillRect, RefusesWhatIsNoBrushOrNoContext) {
    PixelCanvas canvas(4, 4);
    RECT all{0, 0, 4, 4};
    HPEN pen = CreatePen(PS_SOLID, 1, kPaint);
    EXPECT_EQ(FillRect(canvas.dc, &all, pen), 0);
    EXPECT_EQ(FillRect(canvas.dc, &all, reinterpret_cast<HBRUSH>(uintptr_t(0x7777777))), 0);
    EXPECT_EQ(FillRect(canvas.dc, nullptr, GetSysColorBrush(COLOR_WINDOW)), 0);
    EXPECT_EQ(FillRect(reinterpret_cast<HDC>(uintptr_t(0x7777777)), &all, GetSysColorBrush(COLOR_WINDOW)), 0);
    EXPECT_EQ(canvas.CountOf(kGround), 16);
    DeleteObject(pen);
}

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------
using Points = std::vector<std::pair<int, int>>;

// Scans with y in the outer loop, so the result is ordered by row and then by column. That is the
// order Sorted produces, and it matters because vector equality is order-sensitive.
Points PaintedPixels(const PixelCanvas& canvas, COLORREF colour) {
    Points points;
    for (int y = 0; y < canvas.surface.height; ++y) {
        for (int x = 0; x < canvas.surface.width; ++x) {
            if (canvas.At(x, y) == colour) points.emplace_back(x, y);
        }
    }
    return points;
}

// Orders points by row, then column, by storing them as (y, x) in a set and swapping back.
// Duplicates collapse. For example {(6, 3), (5, 3)} becomes {(5, 3), (6, 3)}.
Points Sorted(Points points) {
    std::set<std::pair<int, int>> byRow;
    for (auto p : points) byRow.insert({p.second, p.first});
    Points out;
    for (auto p : byRow) out.emplace_back(p.second, p.first);
    return out;
}

// The expected pixels may be listed in drawing order, because the test sorts them before
// comparing.
struct LineCase {
    const char* name;
    POINT from;
    POINT to;
    Points expected;
};
// Named in test listings and failures by its name, not as a dump of its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineToTest : public ::testing::TestWithParam<LineCase> {};

// Besides the pixels, the test checks that LineTo leaves the current position at `to`. MoveToEx
// writes the old position into `position`.
TEST_P(LineToTest, DrawsEveryPointButTheEnd) {
    const LineCase& c = GetParam();
    PixelCanvas canvas(12, 12);
    HPEN pen = CreatePen(PS_SOLID, 1, kPaint);
    // The previous pen is restored before deletion, because a pen still selected into a context is
    // not deleted (see gdi_objects_test).
    HGDIOBJ previous = SelectObject(canvas.dc, pen);
    MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
    // LineTo returns true even for the zero-length case, which paints nothing.
    ASSERT_TRUE(LineTo(canvas.dc, c.to.x, c.to.y));
    EXPECT_EQ(PaintedPixels(canvas, kPaint), Sorted(c.expected));

    POINT position{-1, -1};
    MoveToEx(canvas.dc, 0, 0, &position);
    EXPECT_EQ(position.x, c.to.x);
    EXPECT_EQ(position.y, c.to.y);
    SelectObject(canvas.dc, previous);
    DeleteObject(pen);
}

// The end point is never painted: Rightwards from x 2 to 6 paints x 2 to 5. In Shallow, (0, 0) to
// (5, 2), y is 0.8 at x 2, rounding to 1, and 1.6 at x 4, rounding to 2. In HalfwayStep, y is
// exactly 0.5 at x 2 and lands on 1, away from the start. ShallowBackwards crosses the same middle
// pixels as Shallow but starts at (5, 2) and omits (0, 0). PartlyOffTheSurface loses x -3 to -1 to
// the surface edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineToTest,
    ::testing::Values(
        LineCase{"Rightwards", {2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        LineCase{"Leftwards", {6, 3}, {2, 3}, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        LineCase{"Downwards", {4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
        LineCase{"Upwards", {4, 4}, {4, 1}, {{4, 4}, {4, 3}, {4, 2}}},
        // The rising diagonal of a 4-pixel cell: from its bottom-left corner towards
        // the pixel above its top-right one.
        LineCase{"RisingDiagonal", {0, 3}, {4, -1}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        LineCase{"FallingDiagonal", {1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        LineCase{"Shallow", {0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        LineCase{"Steep", {0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        // Half-way steps round away from the start.
        LineCase{"HalfwayStep", {0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        LineCase{"ShallowBackwards", {5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        LineCase{"ZeroLength", {3, 3}, {3, 3}, {}},
        LineCase{"PartlyOffTheSurface", {-3, 2}, {3, 2}, {{0, 2}, {1, 2}, {2, 2}}}),
    [](const ::testing::TestParamInfo<LineCase>& tested) { return std::string(tested.param.name); });

// The second LineTo starts where the first stopped. The first line skips (5, 1) as its end, the
// second paints it as its start, and (5, 4) is never painted, giving 4 + 3 = 7 pixels.
TEST(LineTo, ConnectedLinesDrawTheCornerOnce) {
    PixelCanvas canvas(8, 8);
    HPEN pen = CreatePen(PS_SOLID, 1, kPaint);
    SelectObject(canvas.dc, pen);
    MoveToEx(canvas.dc, 1, 1, nullptr);
    LineTo(canvas.dc, 5, 1);
    LineTo(canvas.dc, 5, 4);
    EXPECT_EQ(PaintedPixels(canvas, kPaint), Sorted({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}}));
}

// A 5-wide line from x 0 to x 5 paints x 0 to 4, which is all 5 pixels of row 2, in the context's
// default black pen.
TEST(LineTo, DrawsWithTheStockBlackPenByDefault) {
    PixelCanvas canvas(5, 5, RGB(255, 255, 255));
    MoveToEx(canvas.dc, 0, 2, nullptr);
    LineTo(canvas.dc, 5, 2);
    EXPECT_EQ(canvas.CountOf(RGB(0, 0, 0)), 5);
}

// Clipping must cut a line, not move it: the pixels inside the clip are the ones
// the unclipped line has there, whatever the direction and however far away the
// ends lie.
TEST(LineTo, ClippingKeepsThePixelsOfTheWholeLine) {
    // The origin is {0, 0}, so these surface coordinates are also logical ones.
    const RECT clip{3, 2, 9, 7};
    // The list includes the same line in both directions, ends far outside the canvas, a line
    // entirely above the clip, and one running exactly between the clip's corners.
    const std::vector<std::pair<POINT, POINT>> lines = {
        {{0, 0}, {12, 9}},   {{12, 9}, {0, 0}},   {{11, 0}, {0, 11}}, {{2, 11}, {7, -1}},
        {{-5, 4}, {15, 6}},  {{6, -20}, {4, 30}}, {{0, 1}, {11, 1}},  {{-100, -97}, {100, 103}},
        {{1, 8}, {12, -3}},  {{9, 7}, {3, 2}},
    };
    for (const auto& line : lines) {
        PixelCanvas whole(12, 12);
        // The ground matches `whole`'s default ground, so outside the clip `clipped` must still
        // show it.
        PixelCanvas clipped(12, 12, RGB(1, 2, 3), POINT{0, 0}, clip);
        for (PixelCanvas* canvas : {&whole, &clipped}) {
            HPEN pen = CreatePen(PS_SOLID, 1, kPaint);
            SelectObject(canvas->dc, pen);
            MoveToEx(canvas->dc, line.first.x, line.first.y, nullptr);
            LineTo(canvas->dc, line.second.x, line.second.y);
        }
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const bool inClip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                // Inside the clip every pixel must equal the unclipped drawing; outside it, the
                // ground must be untouched.
                ASSERT_EQ(clipped.At(x, y), inClip ? whole.At(x, y) : RGB(1, 2, 3))
                    << "line " << line.first.x << "," << line.first.y << " to " << line.second.x << ","
                    << line.second.y << " at pixel " << x << "," << y;
            }
        }
    }
}

// Each line spans about 2^32 pixels. The test finishes promptly only if LineTo steps through just
// the visible part. The diagonal has slope 1, so it passes through every (i, i).
TEST(LineTo, AHugeLineOnlyCostsWhatItCrosses) {
    PixelCanvas canvas(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, kPaint);
    SelectObject(canvas.dc, pen);
    MoveToEx(canvas.dc, INT_MIN + 1, 5, nullptr);
    LineTo(canvas.dc, INT_MAX, 5);
    MoveToEx(canvas.dc, INT_MIN + 1, INT_MIN + 1, nullptr);
    LineTo(canvas.dc, INT_MAX, INT_MAX);
    EXPECT_EQ(canvas.At(0, 5), kPaint);
    EXPECT_EQ(canvas.At(9, 5), kPaint);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(canvas.At(i, i), kPaint) << i;
}

// A raised board cell of size 19: three dark fills, a grey face and a grey
// diagonal from the bottom-left corner to the top-right one.
TEST(Drawing, RaisedCellLandsOnItsPixels) {
    // L = 19 puts the cell second in a canvas one pixel wider than two cells and one pixel taller
    // than one, so pixels past its right and bottom edges can be checked.
    const int s = 19, L = 19, T = 0;
    const COLORREF white = RGB(255, 255, 255), dark = RGB(127, 127, 127), face = RGB(212, 208, 200);
    PixelCanvas canvas(2 * s + 1, s + 1, white);
    HBRUSH dgrey = CreateSolidBrush(dark);
    HBRUSH grey = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNFACE + 1));
    HPEN greyPen = CreatePen(PS_SOLID, 1, face);
    // With s = 19 these fills are the bottom row {20, 18, 38, 19}, the right column {37, 1, 38,
    // 19} and the block {21, 2, 38, 19}.
    const RECT fills[] = {{L + 1, T + s - 1, L + s, T + s}, {L + s - 1, T + 1, L + s, T + s}, {L + 2, T + 2, L + s, T + s}};
    for (const RECT& r : fills) FillRect(canvas.dc, &r, dgrey);
    // The face {21, 2, 36, 17} covers the dark block except its last two columns and rows, which
    // is why (36, 17) stays dark and (35, 16) is face.
    const RECT faceRect{L + 2, T + 2, L + s - 2, T + s - 2};
    FillRect(canvas.dc, &faceRect, grey);
    SelectObject(canvas.dc, greyPen);
    // The line runs from (19, 18) towards (38, -1) at 45 degrees, painting (19 + i, 18 - i) for i
    // from 0 to 18. At i = 9 that is (28, 9).
    MoveToEx(canvas.dc, L, T + s - 1, nullptr);
    LineTo(canvas.dc, L + s, T - 1);

    EXPECT_EQ(canvas.At(L, T), white);                  // light top-left edge
    EXPECT_EQ(canvas.At(L + 1, T + 1), white);
    EXPECT_EQ(canvas.At(L + s - 1, T), face);           // the diagonal's last pixel, top-right
    EXPECT_EQ(canvas.At(L, T + s - 1), face);           // its first, bottom-left
    EXPECT_EQ(canvas.At(L + s - 1, T + s - 1), dark);   // dark bottom-right corner
    EXPECT_EQ(canvas.At(L + s - 2, T + s - 2), dark);
    EXPECT_EQ(canvas.At(L + s - 3, T + s - 3), face);   // the face's last pixel
    EXPECT_EQ(canvas.At(L + 9, T + 9), face);           // the diagonal crosses the face's centre
    EXPECT_EQ(canvas.At(L + s, T), white);              // the end point is not drawn: next cell untouched
    EXPECT_EQ(canvas.At(L - 1, T + s - 1), white);
    EXPECT_EQ(canvas.At(L + 5, T + s - 1), dark);
    EXPECT_EQ(canvas.At(L + 1, T + s - 1), dark);
    EXPECT_EQ(canvas.At(L + s - 1, T + 1), dark);
}

// ---------------------------------------------------------------------------
// Single pixels
// ---------------------------------------------------------------------------
TEST(Pixels, SetAndGetThroughTheLogicalOrigin) {
    // With origin {4, 3}, logical (0, 0) is surface (4, 3), and logical (3, 2) is (7, 5), the last
    // pixel inside the clip {4, 3, 8, 6}. SetPixel returns the colour it set.
    PixelCanvas canvas(10, 10, RGB(1, 2, 3), POINT{4, 3}, RECT{4, 3, 8, 6});
    EXPECT_EQ(SetPixel(canvas.dc, 0, 0, RGB(9, 8, 7)), RGB(9, 8, 7));
    EXPECT_EQ(canvas.At(4, 3), RGB(9, 8, 7));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(9, 8, 7));
    EXPECT_EQ(SetPixel(canvas.dc, 3, 2, RGB(5, 5, 5)), RGB(5, 5, 5));
    EXPECT_EQ(canvas.At(7, 5), RGB(5, 5, 5));
}

TEST(Pixels, OutsideTheClipNothingIsReadOrWritten) {
    PixelCanvas canvas(10, 10, RGB(1, 2, 3), POINT{4, 3}, RECT{4, 3, 8, 6});
    // After the origin is added: (-1, 0) lands at (3, 3), left of the clip; (4, 0) at (8, 3), on
    // the excluded right edge; (0, 3) at (4, 6), on the excluded bottom edge; and (-4, -3) at (0,
    // 0), on the surface but outside the clip.
    const POINT outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {-4, -3}, {100, 100}, {INT_MAX, INT_MIN}};
    for (POINT p : outside) {
        EXPECT_EQ(SetPixel(canvas.dc, p.x, p.y, RGB(9, 9, 9)), kInvalidColour) << p.x << "," << p.y;
        EXPECT_EQ(GetPixel(canvas.dc, p.x, p.y), kInvalidColour) << p.x << "," << p.y;
    }
    // All 100 pixels keep the ground, so none of the refused SetPixel calls wrote anything.
    EXPECT_EQ(canvas.CountOf(RGB(1, 2, 3)), 100);
}

TEST(Pixels, AMeasuringContextDrawsNothingAndFailsNothing) {
    // With a null surface the context has no pixels: drawing calls still report success, reads
    // return kInvalidColour, and device caps still answer.
    HDC screen = gdi::CreateSurfaceDC(nullptr, POINT{0, 0}, RECT{0, 0, 100, 100});
    RECT r{0, 0, 10, 10};
    EXPECT_NE(FillRect(screen, &r, GetSysColorBrush(COLOR_WINDOW)), 0);
    EXPECT_TRUE(MoveToEx(screen, 0, 0, nullptr));
    EXPECT_TRUE(LineTo(screen, 5, 5));
    EXPECT_EQ(GetPixel(screen, 1, 1), kInvalidColour);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    // Nothing else owns this context, so it is destroyed here.
    gdi::DestroySurfaceDC(screen);
}

// The handle outlives the canvas whose destructor released it. After that, every call on it fails
// with 0, false or null.
TEST(Pixels, AReleasedContextIsNoContext) {
    HDC dc;
    {
        PixelCanvas canvas(4, 4);
        dc = canvas.dc;
        EXPECT_NE(GetPixel(dc, 0, 0), kInvalidColour);
    }
    RECT r{0, 0, 4, 4};
    EXPECT_EQ(GetPixel(dc, 0, 0), kInvalidColour);
    EXPECT_EQ(FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW)), 0);
    EXPECT_FALSE(LineTo(dc, 1, 1));
    EXPECT_FALSE(MoveToEx(dc, 1, 1, nullptr));
    EXPECT_EQ(SelectObject(dc, GetSysColorBrush(COLOR_WINDOW)), nullptr);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 0);
}

// ---------------------------------------------------------------------------
// MulDiv
// ---------------------------------------------------------------------------
struct MulDivCase {
    int number, numerator, denominator, expected;
};

// Traces: 11 * 96 / 72 = 14.67, giving 15; 10 * 96 / 72 = 13.33, giving 13; 1 / 2 gives 1 and -1 /
// 2 gives -1, since halves round away from zero; 5 * 7 / -2 = -17.5, giving -18. INT_MAX * 2 / 2
// returns INT_MAX, so the product is not kept in an int. INT_MAX * 2 / 1 does not fit and a zero
// denominator fails, and both return -1.
TEST(MulDiv, RoundsHalfAwayFromZeroAndReportsFailure) {
    const MulDivCase cases[] = {
        {11, 96, 72, 15},   {9, 96, 72, 12},    {8, 96, 72, 11},    {10, 96, 72, 13},
        {1, 1, 2, 1},       {-1, 1, 2, -1},     {1, -1, 2, -1},     {-1, -1, -2, -1},
        {1, 1, 3, 0},       {2, 1, 3, 1},       {-2, 1, 3, -1},     {5, 7, -2, -18},
        {INT_MAX, 2, 2, INT_MAX}, {INT_MIN, 1, 1, INT_MIN}, {INT_MAX, 2, 1, -1}, {7, 3, 0, -1},
        {0, 0, 5, 0},
    };
    for (const MulDivCase& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

}  // namespace
