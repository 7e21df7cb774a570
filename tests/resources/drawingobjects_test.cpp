// The program-wide brushes, pens and fonts draw in the colours and sizes the
// windows are designed around.
#include "tests/resources/canvas_fixture.h"

namespace {

using DrawingObjectsTest = CanvasTest;

TEST_F(DrawingObjectsTest, BrushesFillInTheirColours) {
    struct Fill {
        const char* name;
        HBRUSH brush;
        COLORREF colour;
    };
    // greybrush's colour is read from the system at run time, not fixed.
    const Fill fills[] = {
        {"whitebrush", whitebrush, RGB(255, 255, 255)},
        {"dgreybrush", dgreybrush, RGB(127, 127, 127)},
        {"redbrush", redbrush, RGB(255, 0, 0)},
        {"greybrush", greybrush, GetSysColor(COLOR_BTNFACE)},
    };
    // Squares are 10 wide and 20 apart, so the pixel just right of each must still be paper.
    int left = 0;
    for (const Fill& fill : fills) {
        SCOPED_TRACE(fill.name);
        ASSERT_NE(fill.brush, nullptr);
        RECT square{left, 0, left + 10, 10};
        FillRect(dc, &square, fill.brush);
        EXPECT_EQ(At(left, 0), fill.colour);
        // FillRect stops short of the right and bottom edges, so column and row 9 are the last
        // inside each square.
        EXPECT_EQ(At(left + 9, 9), fill.colour);
        EXPECT_EQ(At(left + 10, 0), kPaper) << "and nothing beyond";
        left += 20;
    }
}

TEST_F(DrawingObjectsTest, GreyBrushIsTheSystemButtonFaceBrush) {
    // Windows whose class names COLOR_BTNFACE + 1 and those drawn with
    // greybrush must match, whatever the scheme.
    EXPECT_EQ(greybrush, GetSysColorBrush(COLOR_BTNFACE));
}

TEST_F(DrawingObjectsTest, PensDrawOnePixelLinesInTheirColours) {
    struct Line {
        const char* name;
        HPEN pen;
        COLORREF colour;
        int y;
    };
    // greypen's colour is a fixed RGB, not read from the system as greybrush's is.
    const Line lines[] = {{"greypen", greypen, RGB(212, 208, 200), 20}, {"blackpen", blackpen, RGB(0, 0, 0), 30}};
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        ASSERT_NE(line.pen, nullptr);
        HGDIOBJ previous = SelectObject(dc, line.pen);
        // LineTo leaves out its end point, so the last pixel drawn is at x 49.
        MoveToEx(dc, 5, line.y, nullptr);
        LineTo(dc, 50, line.y);
        SelectObject(dc, previous);
        EXPECT_EQ(At(5, line.y), line.colour);
        EXPECT_EQ(At(49, line.y), line.colour);
        EXPECT_EQ(At(20, line.y - 1), kPaper) << "one pixel wide";
        EXPECT_EQ(At(20, line.y + 1), kPaper);
    }
}

// Puts the previous object back, so the DC's selection is the same afterwards.
TEXTMETRICA MetricsOf(HDC dc, HFONT font) {
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    return metrics;
}

TEST_F(DrawingObjectsTest, FontsAreArialAtTheirPointSizesOnTheScreen) {
    initfonts();
    struct Font {
        const char* name;
        HFONT font;
        int points;
        bool bold;
    };
    const Font fonts[] = {{"cluefont", cluefont, 11, true}, {"cluefont2", cluefont2, 9, true}, {"Arial8", Arial8, 8, false}};
    // Example: at 96, 11 points becomes MulDiv(11, 96, 72) = 15 pixels of character height,
    // rounded from 14.67.
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    for (const Font& expected : fonts) {
        SCOPED_TRACE(expected.name);
        ASSERT_NE(expected.font, nullptr);
        // An em of points/72 inch: the font asked for by its character height.
        HFONT reference = CreateFontA(-MulDiv(expected.points, dpi, 72), 0, 0, 0, expected.bold ? 700 : 400, 0, 0, 0,
                                      0, 0, 0, 0, 0, "Arial");
        // The fonts are compared by metrics with a reference asked for the same way, not by face
        // name.
        TEXTMETRICA got = MetricsOf(dc, expected.font), want = MetricsOf(dc, reference);
        EXPECT_EQ(got.tmHeight, want.tmHeight);
        EXPECT_EQ(got.tmAscent, want.tmAscent);
        EXPECT_EQ(got.tmAveCharWidth, want.tmAveCharWidth);
        // 700 is the weight the reference asks for when bold; the others must stay below it.
        if (expected.bold) {
            EXPECT_GE(got.tmWeight, 700);
        } else {
            EXPECT_LT(got.tmWeight, 700);
        }
        DeleteObject(reference);
    }
    // The three sizes must also stand in order on this screen, largest for cluefont.
    EXPECT_GT(MetricsOf(dc, cluefont).tmHeight, MetricsOf(dc, cluefont2).tmHeight);
    EXPECT_GT(MetricsOf(dc, cluefont2).tmHeight, MetricsOf(dc, Arial8).tmHeight);
}

}  // namespace
