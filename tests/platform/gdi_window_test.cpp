// Drawing through real windows of the headless backend: objects made before the
// backend starts keep working across starts and stops, the screen context knows
// the screen, and a child's paint lands at the child's place.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace {

const HBRUSH madeBeforeMain = CreateSolidBrush(RGB(127, 127, 127));

const ResourceEntry kNoEntries[] = {{ResourceEntry::Bitmap, "unused", nullptr}};
const ResourceTable kResources{kNoEntries, 0};

// What the test window paints, set by each test before it runs the loop.
HBRUSH paintBrush = nullptr;
HPEN paintPen = nullptr;
HFONT paintFont = nullptr;

LRESULT PainterProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT square{0, 0, 4, 4};
        FillRect(dc, &square, paintBrush);
        HGDIOBJ oldPen = SelectObject(dc, paintPen);
        MoveToEx(dc, 0, 10, nullptr);
        LineTo(dc, 10, 10);
        SelectObject(dc, oldPen);
        if (paintFont != nullptr) {
            HGDIOBJ oldFont = SelectObject(dc, paintFont);
            SetBkMode(dc, TRANSPARENT);
            RECT text{20, 0, 60, 30};
            DrawTextA(dc, "8", -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            SelectObject(dc, oldFont);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// The "Painter" class, on a background of a system colour.
ATOM RegisterPainter(HINSTANCE instance, int background) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PainterProcedure;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(background + 1));
    wc.lpszClassName = "Painter";
    return RegisterClassExA(&wc);
}

class DrawingInWindows : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Options options;
        options.screenWidth = 800;
        options.screenHeight = 600;
        instance = headless::Start(&kResources, options);
        ASSERT_NE(RegisterPainter(instance, COLOR_WINDOW), 0);
        // The windows paint the grey square and a red line, and no text.
        redPen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        paintBrush = madeBeforeMain;
        paintPen = redPen;
        paintFont = nullptr;
    }
    void TearDown() override {
        DeleteObject(redPen);
        headless::Stop();
    }

    // A visible 200 x 100 top-level window and a visible child of it at the given place.
    HWND OpenTop() {
        return CreateWindowExA(0, "Painter", "Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, instance, nullptr);
    }
    HWND OpenChild(HWND top, int x, int y, int width, int height) {
        return CreateWindowExA(0, "Painter", "", WS_CHILD | WS_VISIBLE, x, y, width, height, top, nullptr, instance,
                               nullptr);
    }

    HINSTANCE instance = nullptr;
    HPEN redPen = nullptr;
};

TEST_F(DrawingInWindows, AChildPaintsAtItsOwnPlace) {
    HWND top = OpenTop();
    HWND child = OpenChild(top, 30, 40, 50, 20);
    ASSERT_NE(child, nullptr);
    headless::RunUntilIdle();

    EXPECT_EQ(headless::Pixel(child, 0, 0), RGB(127, 127, 127));
    EXPECT_EQ(headless::Pixel(child, 3, 3), RGB(127, 127, 127));
    EXPECT_EQ(headless::Pixel(child, 4, 4), RGB(255, 255, 255));
    EXPECT_EQ(headless::Pixel(top, 30, 40), RGB(127, 127, 127));
    EXPECT_EQ(headless::Pixel(top, 29, 40), RGB(255, 255, 255));
    EXPECT_EQ(headless::Pixel(child, 9, 10), RGB(255, 0, 0));
    EXPECT_EQ(headless::Pixel(child, 10, 10), RGB(255, 255, 255));  // the end point
    EXPECT_EQ(headless::Pixel(top, 0, 10), RGB(255, 0, 0));          // the top window's own line
}

TEST_F(DrawingInWindows, ChildDrawingIsClippedToTheChild) {
    HWND top = OpenTop();
    // Five pixels wide: its ten-pixel line must stop at its edge.
    HWND child = OpenChild(top, 100, 50, 5, 20);
    ASSERT_NE(child, nullptr);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(top, 104, 60), RGB(255, 0, 0));
    EXPECT_EQ(headless::Pixel(top, 105, 60), RGB(255, 255, 255));
}

TEST_F(DrawingInWindows, ScreenContextKnowsTheScreenAndTheLogicalInch) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 600);
    const int pointsToPixels = GetDeviceCaps(screen, LOGPIXELSY);
    EXPECT_EQ(pointsToPixels, 96);
    HFONT font = CreateFontA(-MulDiv(8, pointsToPixels, 72), 0, 0, 0, 0, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(screen, font);
    TEXTMETRICA metrics{};
    EXPECT_TRUE(GetTextMetricsA(screen, &metrics));
    EXPECT_EQ(metrics.tmHeight, 13);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(DeleteObject(font));
}

// Objects are plain data: a stop and a fresh start of the backend leave them as they were.
TEST(DrawingObjects, SurviveStopAndStart) {
    HFONT font = CreateFontA(-15, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HINSTANCE instance = headless::Start(&kResources);
        ASSERT_NE(RegisterPainter(instance, COLOR_BTNFACE), 0);
        paintBrush = madeBeforeMain;
        paintPen = pen;
        paintFont = font;
        HWND top = CreateWindowExA(0, "Painter", "Top", WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, nullptr, nullptr,
                                   instance, nullptr);
        headless::RunUntilIdle();
        EXPECT_EQ(headless::Pixel(top, 1, 1), RGB(127, 127, 127));
        EXPECT_EQ(headless::Pixel(top, 5, 10), RGB(0, 0, 255));
        EXPECT_EQ(headless::Pixel(top, 70, 5), RGB(212, 208, 200));
        int ink = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 20; x < 60; ++x) ink += headless::Pixel(top, x, y) == RGB(0, 0, 0);
        }
        EXPECT_GT(ink, 10);
        headless::Stop();
    }
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(pen));
}

}  // namespace
