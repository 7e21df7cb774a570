// Pictures decode pixel by pixel, memory contexts draw on their bitmaps, and
// copies between contexts put every pixel where it belongs.
#include <gtest/gtest.h>

#include <vector>

#include "gdi_fixture.h"
#include "platform/internal.h"
#include "platform/platform.h"

using gdi_test::PixelCanvas;

namespace {

// Every canvas is filled with this colour, and the tests expect a canvas made without a colour to
// be filled with it too. Its blue of 3 differs from every Numbered colour (blue 7) and from black,
// so a pixel still showing it was not written.
const COLORREF kGround = RGB(1, 2, 3);
// A pixel keyed "None" in a bitmap comes out in this colour, as kSmallExpected's top right shows;
// an icon instead keeps it transparent.
const COLORREF kFace = RGB(212, 208, 200);

// 4 x 3: red, green, blue, transparent / white, black, grey, red / two-letter keys elsewhere.
const char* const kSmallPicture[] = {
    "4 3 6 1",
    "r c #FF0000",
    "g c #00FF00",
    "b c #0000FF",
    "  c None",
    "w c #FFFFFF",
    "k c #000000",
    "rgb ",
    "wkbr",
    "kkwg",
};
// Indexed [y][x], row by row as the picture's last three strings are laid out.
const COLORREF kSmallExpected[3][4] = {
    {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), kFace},
    {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0)},
    {RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 255, 0)},
};

// Two characters per pixel, 24-bit colours that are not on any palette.
const char* const kTwoCharPicture[] = {
    "2 2 3 2",
    "aa c #123456",
    "ab c #ABCDEF",
    "zz c #010203",
    "aaab",
    "zzaa",
};

// Each of these four pictures is malformed and must load as null: a colour given by name rather
// than in #RRGGBB form, a second row one pixel short of the width 3, a header that is not numbers,
// and a size of 100000 by 100000.
const char* const kBadColourName[] = {"1 1 1 1", "x c gray", "x"};
const char* const kShortRow[] = {"3 2 1 1", "x c #000000", "xxx", "x"};
const char* const kBadHeader[] = {"three by two", "x c #000000", "xxx"};
const char* const kHugeHeader[] = {"100000 100000 1 1", "x c #000000", "x"};

// Lookups go by kind as well as name: id 1 is both a bitmap and an icon, "two" is only a bitmap,
// and id 14 is only an icon, which the null-result test relies on.
const ResourceEntry kEntries[] = {
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(1), kSmallPicture},
    {ResourceEntry::Bitmap, "two", kTwoCharPicture},
    {ResourceEntry::Icon, MAKEINTRESOURCEA(1), kSmallPicture},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(10), kBadColourName},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(11), kShortRow},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(12), kBadHeader},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(13), kHugeHeader},
    {ResourceEntry::Icon, MAKEINTRESOURCEA(14), kBadColourName},
};
// The count is taken from the array, so entries added above are counted without further change.
const ResourceTable kResources{kEntries, int(sizeof(kEntries) / sizeof(kEntries[0]))};

HINSTANCE Instance() {
    return platform::InstanceOf(&kResources);
}

// A memory context with the bitmap selected, released at the end of the scope.
struct MemoryContext {
    HDC dc;
    HGDIOBJ previous;
    // The initialiser for `previous` uses `dc`, which works only because `dc` is declared first;
    // members are initialised in declaration order, not initialiser order.
    explicit MemoryContext(HBITMAP bitmap) : dc(CreateCompatibleDC(nullptr)), previous(SelectObject(dc, bitmap)) {}
    // Restoring the previous object before DeleteDC frees the bitmap: a bitmap still selected
    // cannot be deleted, and Numbered's destructor depends on that.
    ~MemoryContext() {
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
};

// ---------------------------------------------------------------------------
// Decoding
// ---------------------------------------------------------------------------
TEST(Pictures, BitmapDecodesPixelByPixel) {
    HBITMAP bitmap = LoadBitmapA(Instance(), MAKEINTRESOURCEA(1));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    // GetObjectA returns the bytes it wrote, so matching sizeof(info) means the whole BITMAP was
    // filled.
    ASSERT_EQ(GetObjectA(bitmap, sizeof(info), &info), int(sizeof(info)));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 3);
    MemoryContext memory(bitmap);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(memory.dc, x, y), kSmallExpected[y][x]) << x << "," << y;
    }
    // Column 4 is one past the 4-pixel width, so the read falls outside the bitmap.
    EXPECT_EQ(GetPixel(memory.dc, 4, 0), gdi_test::kInvalidColour);
}

TEST(Pictures, TextNamesAndWideColourKeys) {
    // A text name is looked up as a string, and the header's key width of 2 makes "aaab" two
    // pixels, "aa" then "ab".
    HBITMAP bitmap = LoadBitmapA(Instance(), "two");
    ASSERT_NE(bitmap, nullptr);
    MemoryContext memory(bitmap);
    EXPECT_EQ(GetPixel(memory.dc, 0, 0), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(GetPixel(memory.dc, 1, 0), RGB(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(GetPixel(memory.dc, 0, 1), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(memory.dc, 1, 1), RGB(0x12, 0x34, 0x56));
}

TEST(Pictures, IconKeepsItsTransparency) {
    HICON icon = LoadIconA(Instance(), MAKEINTRESOURCEA(1));
    ASSERT_NE(icon, nullptr);
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    // The pixels come back row by row as ARGB, so index = y * 4 + x: 3 is (3, 0), the "None"
    // pixel, 7 is (3, 1) and 11 is (3, 2).
    ASSERT_TRUE(platform::IconPixels(icon, argb, width, height));
    ASSERT_EQ(width, 4);
    ASSERT_EQ(height, 3);
    ASSERT_EQ(argb.size(), 12u);
    EXPECT_EQ(argb[0], 0xFFFF0000u);
    EXPECT_EQ(argb[3] >> 24, 0u);  // "None"
    EXPECT_EQ(argb[7], 0xFFFF0000u);
    EXPECT_EQ(argb[11], 0xFF00FF00u);
    // A handle no loader returned must be refused rather than read.
    EXPECT_FALSE(platform::IconPixels(reinterpret_cast<HICON>(uintptr_t(0x7777777)), argb, width, height));
}

TEST(Pictures, WhatCannotBeLoadedGivesNull) {
    struct Case {
        const char* what;
        LPCSTR name;
    };
    const Case bitmaps[] = {
        {"unknown id", MAKEINTRESOURCEA(99)}, {"unknown text name", "three"}, {"colour name", MAKEINTRESOURCEA(10)},
        {"short row", MAKEINTRESOURCEA(11)},  {"bad header", MAKEINTRESOURCEA(12)},
        {"huge header", MAKEINTRESOURCEA(13)}, {"icon-only name", MAKEINTRESOURCEA(14)}, {"null name", nullptr},
    };
    for (const Case& c : bitmaps) EXPECT_EQ(LoadBitmapA(Instance(), c.name), nullptr) << c.what;
    // A null instance has no table, so even a known id fails.
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(LoadIconA(Instance(), MAKEINTRESOURCEA(14)), nullptr);
    EXPECT_EQ(LoadIconA(Instance(), "two"), nullptr);  // a bitmap, not an icon
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

TEST(Pictures, TheArrowCursorIsKnown) {
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    // The stock arrow needs no instance, and asking twice gives the same handle.
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(LoadCursorA(Instance(), "none"), nullptr);
}

// ---------------------------------------------------------------------------
// Memory contexts
// ---------------------------------------------------------------------------
TEST(MemoryContexts, DrawOntoTheSelectedBitmap) {
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 6, 5);
    ASSERT_NE(bitmap, nullptr);
    {
        MemoryContext memory(bitmap);
        // A new compatible bitmap starts black, which this corner shows.
        EXPECT_EQ(GetPixel(memory.dc, 5, 4), RGB(0, 0, 0));
        // Right and bottom are exclusive, so only (1, 1) to (2, 2) are filled and (3, 3) stays
        // black below.
        RECT r{1, 1, 3, 3};
        HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
        FillRect(memory.dc, &r, brush);
        DeleteObject(brush);
        SetPixel(memory.dc, 5, 4, RGB(7, 7, 7));
    }
    // The drawing stays with the bitmap, whichever context shows it next.
    MemoryContext again(bitmap);
    EXPECT_EQ(GetPixel(again.dc, 1, 1), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(again.dc, 2, 2), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(again.dc, 3, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(again.dc, 5, 4), RGB(7, 7, 7));
}

TEST(MemoryContexts, ABitmapBelongsToOneContextAtATime) {
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HGDIOBJ stock = SelectObject(first, bitmap);
    ASSERT_NE(stock, nullptr);
    // While `first` holds the bitmap, a second context cannot take it and SelectObject reports
    // null.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));  // still in use
    // Putting back the stock object hands the bitmap back, after which `second` may take it.
    EXPECT_EQ(SelectObject(first, stock), bitmap);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    EXPECT_TRUE(DeleteDC(second));  // deleting the context lets the bitmap go
    EXPECT_TRUE(DeleteObject(bitmap));
    // The handle was deleted, so selecting it again fails, and so does deleting `first` twice.
    EXPECT_EQ(SelectObject(first, bitmap), nullptr);
    EXPECT_TRUE(DeleteDC(first));
    EXPECT_FALSE(DeleteDC(first));
}

TEST(MemoryContexts, WindowContextsTakeNoBitmap) {
    PixelCanvas canvas(2, 2);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
    // A window canvas refuses bitmaps, and its pixels stay as they were.
    EXPECT_EQ(SelectObject(canvas.dc, bitmap), nullptr);
    EXPECT_FALSE(DeleteDC(canvas.dc));  // the core releases window contexts, not DeleteDC
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kGround);
    EXPECT_TRUE(DeleteObject(bitmap));
}

// Zero or negative sides are refused, and so is a 100000 by 100000 request.
TEST(MemoryContexts, BlankBitmapSizesAreChecked) {
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, -1), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 100000, 100000), nullptr);
}

// ---------------------------------------------------------------------------
// Copies
// ---------------------------------------------------------------------------
// A canvas-sized picture of distinct colours, so every pixel's origin shows.
struct Numbered {
    // Colour gives each (x, y) its own colour while x stays under 156 and y under 206 (100 + 155 =
    // 255), so a copied pixel names the source pixel it came from.
    HBITMAP bitmap;
    int width, height;
    Numbered(int w, int h) : bitmap(CreateCompatibleBitmap(nullptr, w, h)), width(w), height(h) {
        MemoryContext memory(bitmap);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) SetPixel(memory.dc, x, y, Colour(x, y));
        }
    }
    // In the tests a Numbered is declared before its MemoryContext, so the context is destroyed
    // first and the bitmap is no longer selected when it is deleted.
    ~Numbered() { DeleteObject(bitmap); }
    static COLORREF Colour(int x, int y) { return RGB(100 + x, 50 + y, 7); }
};

TEST(BitBlt, CopiesTheBitmapToItsPlace) {
    Numbered picture(4, 3);
    // The origin (1, 1) shifts drawing on the canvas: the copy aimed at (2, 3) lands at (3, 4) and
    // covers x 3 to 6 and y 4 to 6.
    PixelCanvas canvas(10, 8, kGround, POINT{1, 1}, RECT{0, 0, 10, 8});
    MemoryContext memory(picture.bitmap);
    ASSERT_TRUE(BitBlt(canvas.dc, 2, 3, 4, 3, memory.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 3 && x < 7 && y >= 4 && y < 7;
            ASSERT_EQ(canvas.At(x, y), inside ? Numbered::Colour(x - 3, y - 4) : kGround) << x << "," << y;
        }
    }
}

struct BlitCase {
    const char* name;
    // The canvas origin is (0, 0) in these cases, so the destination arguments and surface
    // coordinates agree.
    RECT clip;       // destination clip, surface coordinates
    int x, y, width, height, srcX, srcY;
    RECT expected;   // destination pixels that receive source pixels
};

TEST(BitBlt, ClipsAtTheDestinationAndTheSourceEdges) {
    // Only pixels that have both a source pixel and a clipped destination are written. For "source
    // starts outside", source (-1, -1) of size 4 x 3 has columns 0 to 2 and rows 0 to 1 inside the
    // 4 x 3 picture, which land at x 3 to 5 and y 3 to 4. Even with nothing to copy, the call
    // still succeeds.
    const BlitCase cases[] = {
        {"clip", {3, 2, 5, 4}, 2, 1, 4, 3, 0, 0, {3, 2, 5, 4}},
        {"off the left", {0, 0, 10, 8}, -2, 0, 4, 3, 0, 0, {0, 0, 2, 3}},
        {"off the surface", {0, 0, 10, 8}, 8, 6, 4, 3, 0, 0, {8, 6, 10, 8}},
        {"source starts outside", {0, 0, 10, 8}, 2, 2, 4, 3, -1, -1, {3, 3, 6, 5}},
        {"source ends outside", {0, 0, 10, 8}, 2, 2, 4, 3, 2, 1, {2, 2, 4, 4}},
        {"nothing overlaps", {0, 0, 10, 8}, 0, 0, 4, 3, 10, 10, {0, 0, 0, 0}},
    };
    Numbered picture(4, 3);
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas canvas(10, 8, kGround, POINT{0, 0}, c.clip);
        MemoryContext memory(picture.bitmap);
        EXPECT_TRUE(BitBlt(canvas.dc, c.x, c.y, c.width, c.height, memory.dc, c.srcX, c.srcY, SRCCOPY));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool inside = x >= c.expected.left && x < c.expected.right && y >= c.expected.top &&
                                    y < c.expected.bottom;
                // Maps a destination pixel back to its source: for "source ends outside", (2, 2)
                // gives source (2, 1).
                const COLORREF want = inside ? Numbered::Colour(x - c.x + c.srcX, y - c.y + c.srcY) : kGround;
                ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
            }
        }
    }
}

TEST(BitBlt, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
    PixelCanvas canvas(6, 1);
    for (int x = 0; x < 6; ++x) SetPixel(canvas.dc, x, 0, RGB(x, 0, 0));
    // The copy acts as if all five source pixels were read first; writing while reading left to
    // right would spread pixel 0 along the whole row.
    ASSERT_TRUE(BitBlt(canvas.dc, 1, 0, 5, 1, canvas.dc, 0, 0, SRCCOPY));
    const COLORREF expected[] = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.At(x, 0), expected[x]) << x;

    // Doubling three pixels over themselves: the later ones are read before they are overwritten.
    ASSERT_TRUE(StretchBlt(canvas.dc, 0, 0, 6, 1, canvas.dc, 1, 0, 3, 1, SRCCOPY));
    const COLORREF doubled[] = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(1, 0, 0), RGB(1, 0, 0), RGB(2, 0, 0), RGB(2, 0, 0)};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.At(x, 0), doubled[x]) << x;
}

TEST(BitBlt, RefusesWhatItCannotDo) {
    Numbered picture(2, 2);
    PixelCanvas canvas(4, 4);
    MemoryContext memory(picture.bitmap);
    EXPECT_FALSE(BitBlt(canvas.dc, 0, 0, 2, 2, memory.dc, 0, 0, 0x00660046));  // not a plain copy
    EXPECT_FALSE(BitBlt(canvas.dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, memory.dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(canvas.dc, 0, 0, -2, 2, memory.dc, 0, 0, SRCCOPY));
    // None of the refused calls drew anything: all 16 pixels still show the ground.
    EXPECT_EQ(canvas.CountOf(kGround), 16);
}

TEST(StretchBlt, NearestPixelScaling) {
    struct Case {
        const char* name;
        int width, height;             // destination size, the source being 2 x 2 at (0, 0)
        std::vector<int> sourceColumn;  // for each destination column, the source column shown
        std::vector<int> sourceRow;
    };
    const Case cases[] = {
        {"double", 4, 4, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"triple across", 6, 2, {0, 0, 0, 1, 1, 1}, {0, 1}},
        {"same size", 2, 2, {0, 1}, {0, 1}},
        {"shrink to one", 1, 1, {1}, {1}},
        {"mirrored across", -2, 2, {1, 0}, {0, 1}},
    };
    Numbered picture(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas canvas(8, 8);
        MemoryContext memory(picture.bitmap);
        // A negative width mirrors the copy, and starting at x = 2 makes it cover columns 0 and 1,
        // so column 0 shows source column 1.
        const int x = c.width < 0 ? 2 : 0;
        ASSERT_TRUE(StretchBlt(canvas.dc, x, 0, c.width, c.height, memory.dc, 0, 0, 2, 2, SRCCOPY));
        for (size_t row = 0; row < c.sourceRow.size(); ++row) {
            for (size_t column = 0; column < c.sourceColumn.size(); ++column) {
                EXPECT_EQ(canvas.At(int(column), int(row)), Numbered::Colour(c.sourceColumn[column], c.sourceRow[row]))
                    << column << "," << row;
            }
        }
        // Everything outside the rows and columns listed keeps the ground colour.
        EXPECT_EQ(canvas.CountOf(kGround), 64 - int(c.sourceRow.size() * c.sourceColumn.size()));
    }
}

TEST(StretchBlt, ShrinkingSamplesEveryOtherPixel) {
    Numbered picture(4, 4);
    PixelCanvas canvas(2, 2);
    MemoryContext memory(picture.bitmap);
    // The expected pixels match sampling at each destination pixel's centre: for 4 to 2, (0 + 0.5)
    // * 2 = 1 and (1 + 0.5) * 2 = 3, the same rule that gives column 1 in "shrink to one".
    ASSERT_TRUE(StretchBlt(canvas.dc, 0, 0, 2, 2, memory.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(canvas.At(0, 0), Numbered::Colour(1, 1));
    EXPECT_EQ(canvas.At(1, 0), Numbered::Colour(3, 1));
    EXPECT_EQ(canvas.At(0, 1), Numbered::Colour(1, 3));
    EXPECT_EQ(canvas.At(1, 1), Numbered::Colour(3, 3));
}

TEST(StretchBlt, ClipsAtTheDestination) {
    Numbered picture(2, 2);
    PixelCanvas canvas(8, 8, kGround, POINT{0, 0}, RECT{1, 1, 3, 3});
    MemoryContext memory(picture.bitmap);
    ASSERT_TRUE(StretchBlt(canvas.dc, 0, 0, 4, 4, memory.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(canvas.At(1, 1), Numbered::Colour(0, 0));
    EXPECT_EQ(canvas.At(2, 2), Numbered::Colour(1, 1));
    // Doubling 2 x 2 to 4 x 4 would cover 16 pixels, but the clip keeps only (1, 1) to (2, 2), so
    // 64 - 4 = 60 stay ground.
    EXPECT_EQ(canvas.CountOf(kGround), 60);
    EXPECT_FALSE(StretchBlt(canvas.dc, 0, 0, 0, 4, memory.dc, 0, 0, 2, 2, SRCCOPY));
}

// The way the program and the image buttons show a picture: a memory context,
// the bitmap selected, one copy, the context released.
TEST(StretchBlt, ShowsALoadedPictureAtItsOwnSize) {
    HBITMAP bitmap = LoadBitmapA(Instance(), MAKEINTRESOURCEA(1));
    PixelCanvas canvas(10, 10);
    // The memory context here is made from a window context, not from null as elsewhere.
    HDC memory = CreateCompatibleDC(canvas.dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    ASSERT_TRUE(StretchBlt(canvas.dc, 5, 6, 4, 3, memory, 0, 0, 4, 3, SRCCOPY));
    SelectObject(memory, previous);
    DeleteDC(memory);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.At(5 + x, 6 + y), kSmallExpected[y][x]) << x << "," << y;
    }
    // All 12 picture pixels are written, the "None" one in kFace rather than the ground colour,
    // leaving 88.
    EXPECT_EQ(canvas.CountOf(kGround), 100 - 12);
    EXPECT_TRUE(DeleteObject(bitmap));
}

}  // namespace
