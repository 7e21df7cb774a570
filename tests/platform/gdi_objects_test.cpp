// Brushes, pens, fonts and bitmaps as objects: system colours, selection,
// deletion, and objects made during static initialisation.
#include <gtest/gtest.h>

#include <set>

#include "gdi_fixture.h"
#include "platform/internal.h"
#include "platform/platform.h"

using gdi_test::PixelCanvas;

namespace {

// Made before main() runs, as a program makes its drawing objects.
const HBRUSH staticBrush = CreateSolidBrush(RGB(127, 127, 127));
// These are never deleted. The GetObjectA test also uses staticBrush as an object that is not a
// bitmap.
const HPEN staticPen = CreatePen(PS_SOLID, 1, RGB(212, 208, 200));

// Fills a fresh 1 x 1 canvas with the brush. A refused fill returns kInvalidColour rather than the
// ground colour.
COLORREF FillColour(HBRUSH brush) {
    PixelCanvas canvas(1, 1);
    RECT r{0, 0, 1, 1};
    if (FillRect(canvas.dc, &r, brush) == 0) return gdi_test::kInvalidColour;
    return canvas.At(0, 0);
}

// The end point is excluded, so the line paints only (0, 0). LineTo's result is not checked: if
// nothing is drawn, the canvas ground RGB(1, 2, 3) comes back. The pen stays selected until the
// canvas is released.
COLORREF LineColour(HPEN pen) {
    PixelCanvas canvas(2, 1);
    SelectObject(canvas.dc, pen);
    MoveToEx(canvas.dc, 0, 0, nullptr);
    LineTo(canvas.dc, 1, 0);
    return canvas.At(0, 0);
}

// Each colour is checked three ways: through GetSysColor, GetSysColorBrush and the COLOR_* + 1
// handle. Then the brush is deleted and checked once more.
TEST(SystemColours, ClassicSchemeAndTheirBrushes) {
    struct Case {
        int index;
        COLORREF colour;
    };
    const Case cases[] = {
        {COLOR_BTNFACE, RGB(212, 208, 200)},   {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},      {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
        {COLOR_BTNTEXT, RGB(0, 0, 0)},         {COLOR_GRAYTEXT, RGB(128, 128, 128)},
        {COLOR_HIGHLIGHT, RGB(10, 36, 106)},   {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetSysColor(c.index), c.colour);
        HBRUSH brush = GetSysColorBrush(c.index);
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(FillColour(brush), c.colour);
        // A class background of COLOR_* + 1 names the same colour.
        EXPECT_EQ(FillColour(reinterpret_cast<HBRUSH>(uintptr_t(c.index + 1))), c.colour);
        // System brushes are shared: deleting one is harmless.
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_EQ(FillColour(brush), c.colour);
    }
    // Out-of-range indexes give a null brush, and a black colour from GetSysColor.
    EXPECT_EQ(GetSysColorBrush(-1), nullptr);
    EXPECT_EQ(GetSysColorBrush(1000), nullptr);
    EXPECT_EQ(GetSysColor(1000), RGB(0, 0, 0));
}

TEST(Objects, MadeDuringStaticInitialisationWork) {
    EXPECT_EQ(FillColour(staticBrush), RGB(127, 127, 127));
    EXPECT_EQ(LineColour(staticPen), RGB(212, 208, 200));
}

// The first three selections hand back the context's stock objects. After that, each SelectObject
// returns the last object of the same kind, so brush, pen and font slots are tracked separately.
TEST(Objects, SelectReturnsThePreviousObjectOfTheSameKind) {
    PixelCanvas canvas(1, 1);
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(2, 2, 2));
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");

    HGDIOBJ stockBrush = SelectObject(canvas.dc, brush);
    HGDIOBJ stockPen = SelectObject(canvas.dc, pen);
    HGDIOBJ stockFont = SelectObject(canvas.dc, font);
    EXPECT_NE(stockBrush, nullptr);
    EXPECT_NE(stockPen, nullptr);
    EXPECT_NE(stockFont, nullptr);
    // The stock objects still work when selected into other canvases, as FillColour and LineColour
    // do.
    EXPECT_EQ(FillColour(stockBrush), RGB(255, 255, 255));  // a fresh context paints white...
    EXPECT_EQ(LineColour(stockPen), RGB(0, 0, 0));          // ...and draws black

    HBRUSH second = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_EQ(SelectObject(canvas.dc, second), brush);
    EXPECT_EQ(SelectObject(canvas.dc, stockPen), pen);
    EXPECT_EQ(SelectObject(canvas.dc, stockFont), font);
    EXPECT_EQ(SelectObject(canvas.dc, stockBrush), second);
    // An unknown handle and null are both refused with null.
    EXPECT_EQ(SelectObject(canvas.dc, reinterpret_cast<HGDIOBJ>(uintptr_t(0x7777777))), nullptr);
    EXPECT_EQ(SelectObject(canvas.dc, nullptr), nullptr);
    DeleteObject(brush);
    DeleteObject(pen);
    DeleteObject(font);
}

// Deleting a pen while it is selected fails and leaves it able to draw. Once it is deselected,
// deletion succeeds.
TEST(Objects, ASelectedObjectIsNotDeleted) {
    PixelCanvas canvas(2, 1);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    HGDIOBJ previous = SelectObject(canvas.dc, pen);
    EXPECT_FALSE(DeleteObject(pen));
    MoveToEx(canvas.dc, 0, 0, nullptr);
    LineTo(canvas.dc, 1, 0);
    EXPECT_EQ(canvas.At(0, 0), RGB(9, 9, 9));
    SelectObject(canvas.dc, previous);
    EXPECT_TRUE(DeleteObject(pen));
}

// Releasing the context gives up its hold on the font, so the font can then be deleted.
TEST(Objects, AReleasedContextLetsItsObjectsGo) {
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    {
        PixelCanvas canvas(1, 1);
        SelectObject(canvas.dc, font);
    }
    EXPECT_TRUE(DeleteObject(font));
}

// The set holds the deleted brush and every new one, so all 51 handle values must differ.
TEST(Objects, DeletedHandlesStayDeadAndAreNotReused) {
    std::set<HGDIOBJ> seen;
    HBRUSH brush = CreateSolidBrush(RGB(5, 5, 5));
    seen.insert(brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(FillColour(brush), gdi_test::kInvalidColour);
    for (int i = 0; i < 50; ++i) {
        HBRUSH fresh = CreateSolidBrush(RGB(5, 5, 5));
        EXPECT_TRUE(seen.insert(fresh).second);
        DeleteObject(fresh);
    }
    EXPECT_FALSE(DeleteObject(nullptr));
}

// With a null buffer, GetObjectA returns the size it needs. A buffer one byte short returns 0 and
// leaves info untouched, so bmWidth stays 0. Brushes and deleted bitmaps also return 0.
TEST(Objects, GetObjectDescribesBitmapsOnly) {
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 7, 3);
    BITMAP info{};
    EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), int(sizeof(BITMAP)));
    EXPECT_EQ(GetObjectA(bitmap, int(sizeof(BITMAP)) - 1, &info), 0);
    EXPECT_EQ(info.bmWidth, 0);
    ASSERT_EQ(GetObjectA(bitmap, sizeof(info), &info), int(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(GetObjectA(staticBrush, sizeof(info), &info), 0);
    DeleteObject(bitmap);
    EXPECT_EQ(GetObjectA(bitmap, sizeof(info), &info), 0);
}

// A fresh context starts OPAQUE, with black text on a white background. The invalid mode 77
// returns 0 and changes nothing, which is why the next call still reports TRANSPARENT.
TEST(Objects, ContextSettingsReturnTheirPreviousValues) {
    PixelCanvas canvas(1, 1);
    EXPECT_EQ(SetBkMode(canvas.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(canvas.dc, 77), 0);
    EXPECT_EQ(SetBkMode(canvas.dc, OPAQUE), TRANSPARENT);
    EXPECT_EQ(SetTextColor(canvas.dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(canvas.dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(canvas.dc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(canvas.dc, RGB(0, 0, 0)), RGB(7, 8, 9));
}

// An index GetDeviceCaps does not know returns 0.
TEST(Objects, LogicalInchIsAlwaysNinetySixPixels) {
    PixelCanvas canvas(1, 1);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, 12345), 0);
}

}  // namespace
