// The device scale: chosen from the desktop, kept below the program. At 2x and
// 3x every drawing call gives the 1x picture enlarged (text drawn from the larger
// font instead), reading back gives program pixels, and device input arrives in
// program pixels, rounded down.
#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/internal.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/platform/scale_compare.h"

namespace {

// An empty resource table is passed to headless::Start; nothing here loads resources.
const ResourceTable kNoResources = {nullptr, 0};

TEST(ScaleChoice, FromGdkScaleThenXftDpiThenOne) {
    struct Case {
        const char* gdkScale;
        const char* xftDpi;
        int scale;
    };
    // An integer GDK_SCALE wins ("1" beats 192 dpi). "0", "abc", "1.5", "-2", "" and "100000" are
    // not taken and fall through to Xft.dpi divided by 96 and rounded to nearest: 144 gives 2, 120
    // gives 1, 191.5 gives 2. A missing or non-positive dpi gives 1.
    const Case cases[] = {
        {"2", nullptr, 2},     {"3", nullptr, 3},    {"1", "192", 1},     {"2", "96", 2},
        {"0", "192", 2},       {"abc", "192", 2},    {"1.5", "192", 2},   {"-2", "288", 3},
        {"", "144", 2},        {nullptr, "192", 2},  {nullptr, "288", 3}, {nullptr, "96", 1},
        {nullptr, "120", 1},   {nullptr, "144", 2},  {nullptr, "191.5", 2}, {nullptr, "abc", 1},
        {nullptr, "0", 1},     {nullptr, "-192", 1}, {nullptr, "", 1},    {nullptr, nullptr, 1},
        {"0", nullptr, 1},     {"1.5", nullptr, 1},  {"100000", nullptr, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::ScaleFromDesktop(c.gdkScale, c.xftDpi), c.scale)
            << "GDK_SCALE " << (c.gdkScale ? c.gdkScale : "unset") << ", Xft.dpi " << (c.xftDpi ? c.xftDpi : "unset");
    }
}

// Everything the layer draws with, once each, on a white window of 120 x 70.
HBITMAP picture;  // 5 x 4, every pixel its own colour

void PaintEverything(HDC dc) {
    // Covers x 2..29 and y 3..8; (29,8) and (30,8) are checked later as its last red pixel and the
    // white just past it.
    RECT red{2, 3, 30, 9};
    FillRect(dc, &red, CreateSolidBrush(RGB(255, 0, 0)));
    SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
    MoveToEx(dc, 3, 60, nullptr);
    LineTo(dc, 40, 45);  // shallow
    LineTo(dc, 33, 12);  // steep
    for (int i = 0; i < 6; ++i) SetPixel(dc, 50 + 2 * i, 5 + i, RGB(0, 128, 0));
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(dc, 60, 20, 5, 4, memory, 0, 0, SRCCOPY);
    // A source x of 4 with width -5 mirrors the 5 x 4 picture while stretching it to 13 x 9.
    StretchBlt(dc, 70, 20, 13, 9, memory, 4, 0, -5, 4, SRCCOPY);  // mirrored and stretched
    SelectObject(memory, old);
    DeleteDC(memory);
    RECT text{5, 30, 60, 44};
    SetBkMode(dc, TRANSPARENT);
    // With no DT_NOPREFIX, the '&' marks the next letter as a prefix instead of being drawn.
    DrawTextA(dc, "Mines &left", -1, &text, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 0));
    // In OPAQUE mode, the yellow background is filled behind the four characters.
    TextOutA(dc, 62, 50, "99 s", 4);
}

LRESULT Painter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    PaintEverything(dc);
    EndPaint(hwnd, &ps);
    return 0;
}

class AtScale : public ::testing::TestWithParam<int> {
protected:
    // Stopping after each test lets the next Start choose its own scale.
    void TearDown() override { headless::Stop(); }

    // Each call starts a fresh headless session at the given scale and registers Painter. It makes
    // a 120 x 70 window and runs one pass, so the window is fully painted on return.
    HWND Start(int scale) {
        headless::Options options;
        options.scale = scale;
        headless::Start(&kNoResources, options);
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Painter;
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = "Scaled Painter";
        RegisterClassExA(&wc);
        HWND top = CreateWindowExA(0, "Scaled Painter", "Top", WS_POPUP | WS_VISIBLE, 40, 30, 120, 70, nullptr,
                                   nullptr, nullptr, nullptr);
        headless::RunUntilIdle();
        return top;
    }

    // Builds the shared bitmap once for the whole suite; every scale copies from the same pixels.
    static void SetUpTestSuite() {
        picture = CreateCompatibleBitmap(nullptr, 5, 4);
        HDC memory = CreateCompatibleDC(nullptr);
        SelectObject(memory, picture);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) SetPixel(memory, x, y, RGB(40 * x, 60 * y, 200));
        }
        DeleteDC(memory);
    }
};

TEST_P(AtScale, EveryDrawingCallIsThe1xPictureEnlargedAndTextIsSharp) {
    // The 1x shot is taken first; the session is then stopped and restarted at the parameter's
    // scale for the enlarged shot.
    scaletest::Shot one = scaletest::shoot(Start(1));
    headless::Stop();
    HWND top = Start(GetParam());
    scaletest::Shot big = scaletest::shoot(top);
    EXPECT_TRUE(scaletest::enlarged(one, big, GetParam()));
    // The program sees program pixels: its window size and the colours it drew.
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, 120);
    HDC dc = GetDC(top);
    EXPECT_EQ(GetPixel(dc, 29, 8), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 30, 8), RGB(255, 255, 255));
    // (64,23) shows the picture's pixel (4,3), which is RGB(160, 180, 200).
    EXPECT_EQ(GetPixel(dc, 64, 23), RGB(160, 180, 200));
    // (60,20) shows the picture's pixel (0,0), RGB(0, 0, 200). Pixel reads in program pixels at
    // any scale.
    EXPECT_EQ(headless::Pixel(top, 60, 20), RGB(0, 0, 200));
    ReleaseDC(top, dc);
}

TEST_P(AtScale, ACopyBetweenPlacesOfAWindowKeepsTheSharpText) {
    const int s = GetParam();
    HWND top = Start(s);
    HDC dc = GetDC(top);
    // Copies program rows 30..43 onto 50..63, so every device pixel from 30s up to 44s must equal
    // the one 20s lower.
    BitBlt(dc, 5, 50, 50, 14, dc, 5, 30, SRCCOPY);  // the drawn text, 20 pixels lower
    ReleaseDC(top, dc);
    headless::Picture p = headless::DevicePicture(top);
    int differing = 0;
    for (int y = 30 * s; y < 44 * s; ++y) {
        for (int x = 5 * s; x < 55 * s; ++x) differing += scaletest::at(p, x, y) != scaletest::at(p, x, y + 20 * s);
    }
    EXPECT_EQ(differing, 0);
}

TEST_P(AtScale, DeviceInputArrivesInProgramPixelsRoundedDown) {
    const int s = GetParam();
    HWND top = Start(s);
    std::vector<POINT> presses;
    // A window procedure built from a lambda cannot capture, so the lambda reaches presses through
    // this static pointer.
    static std::vector<POINT>* log;
    log = &presses;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_LBUTTONDOWN) log->push_back(POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    wc.lpszClassName = "Target";
    RegisterClassExA(&wc);
    HWND child = CreateWindowExA(0, "Target", "", WS_CHILD | WS_VISIBLE, 10, 20, 30, 10, top, nullptr, nullptr,
                                 nullptr);
    // The first and last device pixels of program pixel (10, 20), the last of
    // (39, 29), and the pixel just outside the child.
    headless::DeviceMouseDown(top, 10 * s, 20 * s);
    headless::DeviceMouseUp(top, 10 * s, 20 * s);
    // 11s - 1 is the last device pixel of program pixel 10. It still maps to the child's (0,0), as
    // does the first.
    headless::DeviceMouseDown(top, 11 * s - 1, 21 * s - 1);
    headless::DeviceMouseUp(top, 11 * s - 1, 21 * s - 1);
    headless::DeviceMouseDown(top, 40 * s - 1, 30 * s - 1);
    headless::DeviceMouseUp(top, 40 * s - 1, 30 * s - 1);
    // Device x 40s maps to program 40, just past the child's 10..39, so only three presses reach
    // it.
    headless::DeviceMouseDown(top, 40 * s, 30 * s - 1);
    headless::DeviceMouseUp(top, 40 * s, 30 * s - 1);
    headless::RunUntilIdle();
    ASSERT_EQ(presses.size(), 3u);
    EXPECT_EQ(presses[0].x, 0);
    EXPECT_EQ(presses[0].y, 0);
    EXPECT_EQ(presses[1].x, 0);
    EXPECT_EQ(presses[1].y, 0);
    EXPECT_EQ(presses[2].x, 29);
    EXPECT_EQ(presses[2].y, 9);
    DestroyWindow(child);
}

TEST(DeviceCoordinates, RoundDownOnBothSidesOfZero) {
    headless::Options options;
    options.scale = 2;
    headless::Start(&kNoResources, options);
    // Division rounds toward minus infinity: -1 gives -1 and -3 gives -2, where truncation would
    // give 0 and -1.
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {5, 2}, {-1, -1}, {-2, -1}, {-3, -2}, {-4, -2}};
    for (const auto& c : cases) EXPECT_EQ(core::FromDevice(c[0]), c[1]) << c[0];
    headless::Stop();
    // After Stop the scale is back to 1, so -1 maps to itself.
    EXPECT_EQ(core::FromDevice(-1), -1);  // back at 1x
    EXPECT_EQ(core::DeviceScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, AtScale, ::testing::Values(2, 3), [](const auto& tested) {
    // Names the instances 2x and 3x.
    return std::to_string(tested.param) + "x";
});

}  // namespace
