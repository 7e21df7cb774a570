// initdialog centres a dialog over its owner, or over the screen when it has
// none, without changing its size and never past the screen's top-left corner.
#include <utility>

#include "tests/resources/headless_fixture.h"

namespace {

// Its own fixture rather than HeadlessTest, so the screen is a known 1000 x 700 for the centring
// arithmetic.
class InitDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Options options;
        options.screenWidth = 1000;
        options.screenHeight = 700;
        hinst = headless::Start(&programresources, options);
        // Plain windows need only default handling to be moved and measured.
        ASSERT_NE(RegisterWindowClass(hinst, "Plain", DefWindowProcA), 0);
    }
    void TearDown() override { headless::Stop(); }

    // EXPECT rather than ASSERT, as ASSERT cannot be used in a function that returns a value.
    HWND Window(HWND owner, int x, int y, int width, int height) {
        HWND hwnd = CreateWindowExA(0, "Plain", "", WS_POPUP | WS_VISIBLE, x, y, width, height, owner, nullptr, hinst,
                                    nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }
};

RECT RectOf(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
}

TEST_F(InitDialogTest, CentresOverTheOwner) {
    struct Case {
        const char* what;
        RECT owner;        // left, top, right, bottom
        int width, height; // the dialog's
        int x, y;          // where it goes
    };
    // Expected x is owner.left + (owner width - width) / 2 with C's truncating division, then held
    // at 0: in the third case 300 + (100 - 201) / 2 = 250 and 250 + (50 - 121) / 2 = 215; in the
    // fifth, 20 + (60 - 200) / 2 = -50 becomes 0.
    const Case cases[] = {
        {"even room", {100, 100, 500, 400}, 200, 100, 200, 200},
        {"odd room halves toward zero", {100, 50, 501, 352}, 200, 100, 200, 151},
        {"larger than its owner overhangs both sides", {300, 250, 400, 300}, 201, 121, 250, 215},
        {"overhang past the left edge stops at 0", {10, 300, 110, 400}, 300, 50, 0, 325},
        {"overhang past the top stops at 0", {400, 20, 600, 80}, 100, 200, 450, 0},
        {"past both", {10, 20, 110, 100}, 300, 200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND owner = Window(nullptr, c.owner.left, c.owner.top, c.owner.right - c.owner.left,
                            c.owner.bottom - c.owner.top);
        // Starts at 5, 5, away from every expected spot, so a right answer cannot come from
        // leaving it in place.
        HWND dialog = Window(owner, 5, 5, c.width, c.height);
        // For a popup, GetParent gives the owner, so this confirms the dialog has one.
        ASSERT_EQ(GetParent(dialog), owner);
        initdialog(dialog);
        RECT placed = RectOf(dialog);
        EXPECT_EQ(placed.left, c.x);
        EXPECT_EQ(placed.top, c.y);
        EXPECT_EQ(placed.right - placed.left, c.width) << "the size stays";
        EXPECT_EQ(placed.bottom - placed.top, c.height);
        DestroyWindow(dialog);
        DestroyWindow(owner);
    }
}

TEST_F(InitDialogTest, WithoutAnOwnerCentresOnTheScreen) {
    HWND dialog = Window(nullptr, 0, 0, 301, 131);
    initdialog(dialog);
    RECT placed = RectOf(dialog);
    // 349 and 284: the odd leftovers, 699 and 569, halve toward zero.
    EXPECT_EQ(placed.left, (1000 - 301) / 2);
    EXPECT_EQ(placed.top, (700 - 131) / 2);
    EXPECT_EQ(placed.right - placed.left, 301);
}

TEST_F(InitDialogTest, ADialogLargerThanTheScreenStaysAtTheTopLeft) {
    // Centring would give -100 and -50; both are held at 0.
    HWND dialog = Window(nullptr, 50, 60, 1200, 800);
    initdialog(dialog);
    RECT placed = RectOf(dialog);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
}

// Default handling paints with the class brush, so each window shows its colour.
LRESULT PaintOnlyProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(InitDialogTest, BringsTheDialogToTheTop) {
    for (auto [name, brush] : {std::pair<const char*, HBRUSH>{"White", whitebrush}, {"Red", redbrush}}) {
        ASSERT_NE(RegisterWindowClass(hinst, name, PaintOnlyProcedure, brush), 0);
    }
    HWND dialog = CreateWindowExA(0, "White", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, hinst,
                                  nullptr);
    // Made after the dialog and filling the whole screen, so it starts above it.
    HWND cover = CreateWindowExA(0, "Red", "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr, hinst,
                                 nullptr);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(cover, nullptr);
    headless::RunUntilIdle();
    // Red at this point proves the cover is on top before initdialog runs.
    ASSERT_EQ(headless::Pixel(cover, 500, 350), RGB(255, 0, 0));

    initdialog(dialog);
    headless::RunUntilIdle();
    // Centred, the 100 x 100 dialog spans 450 to 550 and 300 to 400, so this point turns white
    // only if the dialog now lies above the cover.
    EXPECT_EQ(headless::Pixel(cover, 500, 350), RGB(255, 255, 255));
}

}  // namespace
