// A visible top-level window to draw on and read back, whose class paints
// nothing of its own, so every pixel is what the test drew.
#pragma once

#include "tests/resources/headless_fixture.h"

class CanvasTest : public HeadlessTest {
protected:
    static constexpr int kSize = 120;
    static constexpr COLORREF kPaper = RGB(10, 200, 90);  // a colour no picture uses

    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_NE(RegisterWindowClass(hinst, "Canvas", DefWindowProcA), 0);
        canvas = CreateWindowExA(0, "Canvas", "", WS_POPUP | WS_VISIBLE, 0, 0, kSize, kSize, nullptr, nullptr,
                                 hinst, nullptr);
        ASSERT_NE(canvas, nullptr);
        headless::RunUntilIdle();
        dc = GetDC(canvas);
        paper = CreateSolidBrush(kPaper);
        RECT all{0, 0, kSize, kSize};
        FillRect(dc, &all, paper);
    }

    void TearDown() override {
        ReleaseDC(canvas, dc);
        DeleteObject(paper);
        HeadlessTest::TearDown();
    }

    COLORREF At(int x, int y) { return headless::Pixel(canvas, x, y); }

    HWND canvas = nullptr;
    HDC dc = nullptr;
    HBRUSH paper = nullptr;
};
