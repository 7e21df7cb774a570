// Fonts resolve to the metric-compatible files, measure as the dialogs need, and
// text lands centred where it is asked to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "gdi_fixture.h"
#include "platform/gdi/fonts.h"
#include "platform/internal.h"
#include "platform/platform.h"

using gdi_test::PixelCanvas;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

HFONT PointFont(int points, int weight, const char* face) {
    return CreateFontA(-MulDiv(points, 96, 72), 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

// Gives the face record the backend resolved for a font handle, so tests can check which family
// and file a request landed on.
const gdi::FontFace& Face(HFONT font) {
    return gdi::FaceOf(font);
}

// Selects the font into a throwaway 1 x 1 canvas only to read its metrics. The font is not deleted
// here, so the caller still deletes it. On failure the check is non-fatal and zeroed metrics come
// back.
TEXTMETRICA MetricsOf(HFONT font) {
    PixelCanvas canvas(1, 1);
    SelectObject(canvas.dc, font);
    TEXTMETRICA metrics{};
    EXPECT_TRUE(GetTextMetricsA(canvas.dc, &metrics));
    return metrics;
}

// ---------------------------------------------------------------------------
// Resolution and metrics
// ---------------------------------------------------------------------------
struct FontCase {
    const char* face;
    int points;
    int weight;
    // The expected emPixels, as PointFont derives it from points.
    int em;
    // Whether the request should resolve to the bold file. Only the resolved face's boldness is
    // compared, not the weight asked for.
    bool bold;
};

TEST(Fonts, FacesResolveToLiberationSansAtTheirEm) {
    // Weight 599 stays regular and 600 turns bold, and weight 0 means regular. The lower-case "ms
    // sans serif" shows face names match without regard to case.
    const FontCase cases[] = {
        {"Arial", 11, 1000, 15, true},        {"Arial", 9, 1000, 12, true},
        {"Arial", 8, 0, 11, false},           {"MS Sans Serif", 8, FW_NORMAL, 11, false},
        {"ms sans serif", 10, FW_BOLD, 13, true}, {"Arial", 8, 599, 11, false},
        {"Arial", 8, 600, 11, true},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.points) + " pt weight " + std::to_string(c.weight));
        HFONT font = PointFont(c.points, c.weight, c.face);
        ASSERT_NE(font, nullptr);
        const gdi::FontFace& face = Face(font);
        EXPECT_EQ(face.family, "Liberation Sans");
        EXPECT_EQ(face.emPixels, c.em);
        EXPECT_EQ(face.bold, c.bold);
        // Keeps what follows the last '/'. With no '/', rfind gives npos, and npos + 1 wraps to 0,
        // so the whole string is kept.
        const std::string file = face.file.substr(face.file.rfind('/') + 1);
        EXPECT_EQ(file, c.bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf");
        EXPECT_FALSE(face.syntheticBold);
        ::testing::Test::RecordProperty(std::string(c.face) + "_" + std::to_string(c.points), face.file);
        // Reported weight is only 700 or 400 whatever was asked, so weight 1000 reads back as 700.
        EXPECT_EQ(MetricsOf(font).tmWeight, c.bold ? FW_BOLD : FW_NORMAL);
        DeleteObject(font);
    }
}

// The 11-point weight-1000 face has em 15. Its cell is ascent 14 + descent 3 = 17, and internal
// leading is 17 - 15 = 2.
TEST(Fonts, BoldClueFontHasItsKnownCell) {
    HFONT font = PointFont(11, 1000, "Arial");
    const TEXTMETRICA m = MetricsOf(font);
    EXPECT_EQ(m.tmHeight, 17);
    EXPECT_EQ(m.tmAscent, 14);
    EXPECT_EQ(m.tmDescent, 3);
    EXPECT_EQ(m.tmInternalLeading, 2);
    EXPECT_GT(m.tmMaxCharWidth, m.tmAveCharWidth);
    DeleteObject(font);
}

// Dialog units are a quarter of the average character width across and an eighth of the cell
// height down.
TEST(Fonts, DialogBaseUnitsGiveTheClassicDialogSize) {
    HFONT eight = PointFont(8, FW_NORMAL, "MS Sans Serif");
    const TEXTMETRICA m = MetricsOf(eight);
    EXPECT_EQ(m.tmAveCharWidth, 6);
    EXPECT_EQ(m.tmHeight, 13);
    int x = 0, y = 0;
    platform::DialogBaseUnits(eight, x, y);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 13);
    // 200 x 80 dialog units.
    EXPECT_EQ(200 * x / 4, 300);
    // And 80 units down at y = 13 is 80 * 13 / 8 = 130 pixels.
    EXPECT_EQ(80 * y / 8, 130);

    HFONT ten = PointFont(10, FW_NORMAL, "MS Sans Serif");
    int x10 = 0, y10 = 0;
    platform::DialogBaseUnits(ten, x10, y10);
    EXPECT_EQ(x10, 8);
    EXPECT_EQ(y10, 15);

    // Anything else measures as the default font, the 8-point dialog font.
    int xd = 0, yd = 0;
    // A null font handle measures the same as the 8-point dialog font, 6 x 13.
    platform::DialogBaseUnits(nullptr, xd, yd);
    EXPECT_EQ(xd, 6);
    EXPECT_EQ(yd, 13);
    DeleteObject(eight);
    DeleteObject(ten);
}

// A positive height asks for a cell of at most that size. The face must fit, and asking directly
// for one pixel more of em must overflow the cell. Together these show the chosen em is the
// largest that fits: for a 17 cell, em 15 gives cell 17, and em 16 has to exceed it.
TEST(Fonts, APositiveHeightIsTheLargestCellThatFits) {
    for (int cell : {13, 16, 17, 20, 30}) {
        HFONT font = CreateFontA(cell, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        EXPECT_LE(MetricsOf(font).tmHeight, cell) << cell;
        // A negative height names the em exactly, so this asks for one pixel above the em picked
        // for `cell`.
        HFONT oneLarger = CreateFontA(-(Face(font).emPixels + 1), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        EXPECT_GT(MetricsOf(oneLarger).tmHeight, cell) << cell;
        DeleteObject(font);
        DeleteObject(oneLarger);
    }
}

// An unknown face name still resolves to some font file with a real cell. A null face name
// resolves to Liberation Sans.
TEST(Fonts, UnknownFacesStillGiveAUsableFont) {
    HFONT font = PointFont(9, FW_NORMAL, "No Such Face At All");
    EXPECT_FALSE(Face(font).file.empty());
    EXPECT_GT(MetricsOf(font).tmHeight, 0);
    HFONT noName = PointFont(9, FW_NORMAL, nullptr);
    EXPECT_EQ(Face(noName).family, "Liberation Sans");
    DeleteObject(font);
    DeleteObject(noName);
}

TEST(Fonts, ExtentsFollowTheSelectedFont) {
    PixelCanvas canvas(1, 1);
    HFONT small = PointFont(8, FW_NORMAL, "Arial");
    HFONT large = PointFont(11, 1000, "Arial");
    SIZE a{}, b{}, empty{}, part{};
    SelectObject(canvas.dc, small);
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc, "Hello", 5, &a));
    // An empty string still measures the full cell height, 13, with width 0.
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc, "", 0, &empty));
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc, "Hello", 2, &part));
    SelectObject(canvas.dc, large);
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc, "Hello", 5, &b));
    EXPECT_EQ(a.cy, 13);
    EXPECT_EQ(b.cy, 17);
    EXPECT_GT(b.cx, a.cx);
    EXPECT_GT(a.cx, part.cx);
    EXPECT_GT(part.cx, 0);
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, 13);
    // A count past the terminator stops at the terminator.
    SIZE clipped{};
    SelectObject(canvas.dc, small);
    // A count of 500 measures only up to the terminator, so the width equals that of the full five
    // letters.
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc, "Hello", 500, &clipped));
    EXPECT_EQ(clipped.cx, a.cx);
    // A negative count fails, and a null string fails even with a count of 0.
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, "Hello", -1, &clipped));
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, nullptr, 0, &clipped));
    SelectObject(canvas.dc, GetSysColorBrush(COLOR_WINDOW));  // not a font: the font stays
    DeleteObject(large);
    DeleteObject(small);
}

// Text is not kerned: a line is exactly as wide as its characters side by side.
// The pairs below are ones Liberation Sans kerns ("A B", "AV", "To", "Te").
TEST(Fonts, TextWidthIsTheSumOfItsCharactersAdvances) {
    struct Case {
        const char* face;
        int points;
        int weight;
        const char* text;
    };
    // Each text holds character pairs that the face would kern, so any kerning would make the
    // whole narrower than the sum.
    const Case cases[] = {
        {"MS Sans Serif", 8, FW_NORMAL, "A Brackwater Games puzzle"},
        {"MS Sans Serif", 10, FW_NORMAL, "Best Times"},
        {"Arial", 11, FW_BOLD, "AVAWAY To Te"},
        {"Arial", 8, FW_NORMAL, "LT P. Yo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.points) + " \"" + c.text + "\"");
        HFONT font = PointFont(c.points, c.weight, c.face);
        SIZE whole{};
        int sum = 0;
        {
            // The canvas lives only in this block, so it is destroyed before the font is deleted
            // below.
            PixelCanvas canvas(1, 1);
            SelectObject(canvas.dc, font);
            ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc, c.text, int(std::strlen(c.text)), &whole));
            for (const char* p = c.text; *p != '\0'; ++p) {
                SIZE one{};
                // Measures one character at a time from the current position, adding each advance
                // to the running sum.
                ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc, p, 1, &one));
                sum += one.cx;
            }
        }
        // Equality means widths simply add, with no pair adjustment.
        EXPECT_EQ(whole.cx, sum);
        DeleteObject(font);
    }
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
struct CentreCase {
    const char* text;
    int points;
    int weight;
    // Rectangles of odd size give half-pixel centres. For example, {3, 4, 20, 21} centres at
    // (11.5, 12.5).
    RECT rect;
};

// The ink of a centred single line stands in the middle of the rectangle: within
// a pixel across, and within a pixel and a half down (the cell's centre, not the
// ink's, is what is centred, and digits sit a little high in their cell).
TEST(DrawText, CentresTheInkInTheRectangle) {
    // Bold digits in small square boxes, a two-digit number in a wider box, and regular text in a
    // wide strip.
    const CentreCase cases[] = {
        {"8", 11, 1000, {1, 1, 19, 19}},     {"0", 11, 1000, {20, 1, 38, 19}},
        {"12", 11, 1000, {0, 0, 40, 30}},    {"5", 9, 1000, {3, 4, 20, 21}},
        {"Hello", 8, FW_NORMAL, {0, 0, 60, 20}},
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(c.text);
        PixelCanvas canvas(64, 40, kWhite);
        HFONT font = PointFont(c.points, c.weight, "Arial");
        SelectObject(canvas.dc, font);
        SetBkMode(canvas.dc, TRANSPARENT);
        RECT rect = c.rect;
        // DrawText returns the height of the text drawn, so 0 would mean nothing was laid out.
        EXPECT_GT(DrawTextA(canvas.dc, c.text, -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER), 0);
        // The box around every pixel no longer white. The assertion after it stops the case when
        // nothing was inked.
        const RECT ink = canvas.Changed(kWhite);
        ASSERT_LT(ink.left, ink.right);
        // Centres use exclusive right and bottom edges. Ink over columns 7 to 12 has left 7 and
        // right 13, so its centre is 10.0.
        const double inkX = (ink.left + ink.right) / 2.0, inkY = (ink.top + ink.bottom) / 2.0;
        const double rectX = (c.rect.left + c.rect.right) / 2.0, rectY = (c.rect.top + c.rect.bottom) / 2.0;
        EXPECT_LE(std::abs(inkX - rectX), 1.0) << "ink " << ink.left << ".." << ink.right;
        EXPECT_LE(std::abs(inkY - rectY), 1.5) << "ink " << ink.top << ".." << ink.bottom;
        DeleteObject(font);
    }
}

TEST(DrawText, VerticalCentringUsesTheFontCell) {
    // A 17-pixel cell in a 17-pixel rectangle starts at its top: the ascent of 14
    // puts the digits' base line on the rectangle's 14th row.
    PixelCanvas canvas(30, 30, kWhite);
    HFONT font = PointFont(11, 1000, "Arial");
    SelectObject(canvas.dc, font);
    // Opaque mode fills the text cell in blue, which makes the cell itself visible as changed
    // pixels.
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    // The rectangle is 17 rows tall, exactly the cell height, so vertical centring leaves no slack
    // and the cell starts at row 5.
    RECT rect{5, 5, 25, 22};
    DrawTextA(canvas.dc, "1", -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const RECT box = canvas.Changed(kWhite);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.bottom, 22);
    // Starts inverted so the first ink pixel sets both top and bottom. Only the vertical bounds
    // are used.
    RECT ink{30, 30, 0, 0};
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const COLORREF c = canvas.At(x, y);
            // Skips the white ground and the blue cell fill, leaving only glyph pixels.
            if (c == kWhite || c == RGB(0, 0, 255)) continue;
            ink.top = std::min<LONG>(ink.top, y);
            ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    }
    // Bottom is exclusive: ink ends on row 18, the base line at 5 + 14 - 1.
    EXPECT_EQ(ink.bottom, 5 + 14);
    DeleteObject(font);
}

TEST(DrawText, TransparentModeTouchesOnlyTheGlyphs) {
    PixelCanvas canvas(40, 24, RGB(212, 208, 200));
    HFONT font = PointFont(11, 1000, "Arial");
    SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    // A blue background colour that must never appear, since transparent mode should not fill the
    // cell.
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    SetTextColor(canvas.dc, kBlack);
    RECT rect{0, 0, 40, 24};
    DrawTextA(canvas.dc, "0", -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const RECT ink = canvas.Changed(RGB(212, 208, 200));
    EXPECT_EQ(canvas.CountOf(RGB(0, 0, 255)), 0);
    EXPECT_GT(canvas.CountOf(kBlack), 10);
    // The inside of the zero keeps the ground.
    EXPECT_EQ(canvas.At((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2), RGB(212, 208, 200));
    // Antialiased edges are blends of the two colours, nothing else.
    for (int y = ink.top; y < ink.bottom; ++y) {
        for (int x = ink.left; x < ink.right; ++x) {
            const COLORREF c = canvas.At(x, y);
            // Blends of the ground (212, 208, 200) with black keep red at most 212 and never below
            // blue. A half blend, for example, gives (106, 104, 100).
            EXPECT_LE(GetRValue(c), 212);
            EXPECT_GE(GetRValue(c), GetBValue(c));
        }
    }
    DeleteObject(font);
}

TEST(DrawText, OpaqueModeFillsTheTextBoxFirst) {
    // No SetBkMode call, so the context's default opaque mode applies.
    PixelCanvas canvas(60, 30, kWhite);
    HFONT font = PointFont(8, FW_NORMAL, "MS Sans Serif");
    SelectObject(canvas.dc, font);
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    SetTextColor(canvas.dc, RGB(255, 255, 0));
    SIZE extent{};
    GetTextExtentPoint32A(canvas.dc, "Hi", 2, &extent);
    RECT rect{10, 5, 60, 30};
    DrawTextA(canvas.dc, "Hi", -1, &rect, DT_SINGLELINE | DT_LEFT);
    const RECT box = canvas.Changed(kWhite);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 5);
    // The filled box is exactly the measured extent of "Hi", anchored at the rectangle's top-left.
    EXPECT_EQ(box.right, 10 + extent.cx);
    EXPECT_EQ(box.bottom, 5 + extent.cy);
    EXPECT_EQ(canvas.At(10, 5), RGB(0, 0, 255));
    EXPECT_GT(canvas.CountOf(RGB(255, 255, 0)), 5);
    DeleteObject(font);
}

TEST(DrawText, ClipsToTheRectangle) {
    PixelCanvas canvas(60, 30, kWhite);
    HFONT font = PointFont(11, 1000, "Arial");
    SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    RECT rect{20, 5, 30, 25};
    // Eight W's are far wider than the 10-pixel rectangle, so centred text overflows both sides
    // and must be cut at both edges.
    DrawTextA(canvas.dc, "WWWWWWWW", -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const RECT ink = canvas.Changed(kWhite);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 30);
    EXPECT_GT(canvas.CountOf(kBlack), 0);
    DeleteObject(font);
}

TEST(DrawText, PrefixMarksUnderlineTheirLetter) {
    struct Case {
        const char* text;
        UINT format;
        const char* shown;   // what is measured as drawn
        int underlines;      // rows of underline pixels below the base line
    };
    // "&&" shows one literal ampersand with no underline, and a lone trailing '&' is dropped.
    const Case cases[] = {
        {"&File", DT_SINGLELINE, "File", 1},
        {"&File", DT_SINGLELINE | DT_NOPREFIX, "&File", 0},
        {"A&&B", DT_SINGLELINE, "A&B", 0},
        {"Trailing&", DT_SINGLELINE, "Trailing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PixelCanvas canvas(80, 20, kWhite);
        HFONT font = PointFont(8, FW_NORMAL, "MS Sans Serif");
        SelectObject(canvas.dc, font);
        SetBkMode(canvas.dc, TRANSPARENT);
        TEXTMETRICA m{};
        GetTextMetricsA(canvas.dc, &m);
        SIZE shown{};
        GetTextExtentPoint32A(canvas.dc, c.shown, int(std::strlen(c.shown)), &shown);
        RECT rect{0, 0, 80, 20};
        DrawTextA(canvas.dc, c.text, -1, &rect, c.format);
        const RECT ink = canvas.Changed(kWhite);
        // Ink may stop up to two pixels short of, or one past, the measured width of the shown
        // text.
        EXPECT_LE(ink.right, shown.cx + 1);
        EXPECT_GE(ink.right, shown.cx - 2);
        // The underline is a solid run of text colour one pixel below the base line.
        const int row = m.tmAscent + 1;
        int solid = 0;
        for (int x = 0; x < 80; ++x) solid += canvas.At(x, row) == kBlack;
        if (c.underlines > 0) {
            SIZE letter{};
            GetTextExtentPoint32A(canvas.dc, "F", 1, &letter);
            // With the prefix on the first letter, the underline spans exactly the width of "F"
            // starting at column 0.
            EXPECT_EQ(solid, letter.cx);
            EXPECT_EQ(canvas.At(0, row), kBlack);
        } else {
            // A few dark pixels on that row are allowed, for glyph parts that reach it.
            EXPECT_LT(solid, 3);
        }
        DeleteObject(font);
    }
}

TEST(DrawText, LineFeedsBreakLinesUnlessSingleLine) {
    HFONT font = PointFont(8, FW_NORMAL, "MS Sans Serif");
    PixelCanvas multi(60, 40, kWhite), single(60, 40, kWhite);
    for (PixelCanvas* canvas : {&multi, &single}) {
        SelectObject(canvas->dc, font);
        SetBkMode(canvas->dc, TRANSPARENT);
    }
    RECT rect{0, 0, 60, 40};
    // Without DT_SINGLELINE, CR LF breaks the text into two 13-pixel lines, and the returned
    // height is 26.
    EXPECT_EQ(DrawTextA(multi.dc, "One\r\nTwo", -1, &rect, DT_LEFT), 26);
    // In single-line mode the break characters are not line breaks, so the height is one cell and
    // "Two" continues on the same line, which makes it wider.
    EXPECT_EQ(DrawTextA(single.dc, "One\r\nTwo", -1, &rect, DT_SINGLELINE), 13);
    EXPECT_GT(multi.Changed(kWhite).bottom, 13);
    EXPECT_LE(single.Changed(kWhite).bottom, 13);
    EXPECT_GT(single.Changed(kWhite).right, multi.Changed(kWhite).right);
    DeleteObject(font);
}

TEST(DrawText, CountLimitsTheText) {
    HFONT font = PointFont(8, FW_NORMAL, "MS Sans Serif");
    PixelCanvas some(60, 20, kWhite), all(60, 20, kWhite);
    for (PixelCanvas* canvas : {&some, &all}) {
        SelectObject(canvas->dc, font);
        SetBkMode(canvas->dc, TRANSPARENT);
    }
    RECT rect{0, 0, 60, 20};
    // A count of 2 must draw pixel for pixel what "He" alone draws.
    DrawTextA(some.dc, "Hello", 2, &rect, DT_SINGLELINE);
    DrawTextA(all.dc, "He", -1, &rect, DT_SINGLELINE);
    EXPECT_EQ(some.pixels, all.pixels);
    // A null string or a null rectangle draws nothing and returns 0.
    EXPECT_EQ(DrawTextA(some.dc, nullptr, -1, &rect, DT_SINGLELINE), 0);
    EXPECT_EQ(DrawTextA(some.dc, "x", -1, nullptr, DT_SINGLELINE), 0);
    DeleteObject(font);
}

TEST(TextOut, DrawsFromTheTopLeftInTheTextColour) {
    // The expectations put the output at (3 + 5, 4 + 2), so the POINT offsets where TextOut's
    // coordinates land on the canvas.
    PixelCanvas canvas(60, 30, kWhite, POINT{5, 2}, RECT{0, 0, 60, 30});
    HFONT font = PointFont(11, 1000, "Arial");
    SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    SIZE extent{};
    GetTextExtentPoint32A(canvas.dc, "Ab", 2, &extent);
    ASSERT_TRUE(TextOutA(canvas.dc, 3, 4, "Ab", 2));
    const RECT ink = canvas.Changed(kWhite);
    EXPECT_GE(ink.left, 8);
    EXPECT_GE(ink.top, 6);
    EXPECT_LE(ink.right, 8 + extent.cx);
    EXPECT_LE(ink.bottom, 6 + extent.cy);
    EXPECT_GT(canvas.CountOf(RGB(255, 0, 0)), 10);
    // A null string fails even with a nonzero count.
    EXPECT_FALSE(TextOutA(canvas.dc, 0, 0, nullptr, 1));
    DeleteObject(font);
}

TEST(TextOut, HighAndControlBytesAreSafe) {
    // No font is selected, so the context's default font draws the text, in black since no text
    // colour is set.
    PixelCanvas canvas(80, 20, kWhite);
    SetBkMode(canvas.dc, TRANSPARENT);
    // Bytes above 0x7F, a tab and other control bytes. The count leaves out the terminator.
    const char text[] = "caf\xE9 \x80 \x81\t\x01\x7F";
    EXPECT_TRUE(TextOutA(canvas.dc, 0, 0, text, int(sizeof(text) - 1)));
    EXPECT_GT(canvas.CountOf(kBlack), 0);
    RECT rect{0, 0, 80, 20};
    EXPECT_GT(DrawTextA(canvas.dc, text, -1, &rect, DT_SINGLELINE), 0);
}

}  // namespace
