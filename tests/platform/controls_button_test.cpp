// Push buttons, bitmap buttons and check boxes: what a click is, what they tell
// their parent, and how they look.
#include "controls_fixture.h"

namespace controlstest {
namespace {

// Each test starts with a host window holding one push button, "Go", at (40, 30), 80 by 24, with
// id 77, settled so that its first paint is done.
class Buttons : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        host = MakeHost();
        button = MakeControl(WC_BUTTONA, "Go", BS_PUSHBUTTON, 40, 30, 80, 24, 77, host);
        Settle();
    }
    // Counts only BN_CLICKED from id 77 among all recorded commands, so notices from other
    // controls or with other codes are left out.
    int Clicks() const {
        int clicks = 0;
        for (const Command& c : Commands()) clicks += c.id == 77 && c.code == BN_CLICKED;
        return clicks;
    }
    HWND host = nullptr;
    HWND button = nullptr;
};

// A press and a release, each inside the button (its client coordinates) or
// outside it (the host's client coordinates, away from the button).
struct Gesture {
    const char* name;
    // pressInside and releaseInside choose the button or the host as the window that gets the
    // press and the release; dragOutAndBack adds a held move onto the host and back before the
    // release.
    bool pressInside;
    bool releaseInside;
    bool dragOutAndBack;
    int clicks;
};
// Named in test listings and failures by its name, not as a dump of its bytes.
void PrintTo(const Gesture& c, std::ostream* os) { *os << c.name; }

class ButtonGestures : public Buttons, public ::testing::WithParamInterface<Gesture> {};

TEST_P(ButtonGestures, ClickNeedsPressAndReleaseInside) {
    const Gesture& g = GetParam();
    // Coordinates are in the client area of the window named: (10, 10) on the button, or (5, 5) on
    // the host, which lies above and left of the button at (40, 30).
    if (g.pressInside) headless::MouseDown(button, 10, 10);
    else headless::MouseDown(host, 5, 5);
    if (g.dragOutAndBack) {
        headless::MouseMove(host, 5, 5, MK_LBUTTON);
        headless::MouseMove(button, 12, 12, MK_LBUTTON);
    }
    if (g.releaseInside) headless::MouseUp(button, 20, 10);
    else headless::MouseUp(host, 200, 200);
    Settle();
    EXPECT_EQ(Clicks(), g.clicks);
}

// Only where the press and the release land matters: a press outside never becomes a click, and
// dragging out and back still gives one click.
INSTANTIATE_TEST_SUITE_P(Table, ButtonGestures,
                         ::testing::Values(Gesture{"InsideInside", true, true, false, 1},
                                           Gesture{"InsideOutside", true, false, false, 0},
                                           Gesture{"OutsideInside", false, true, false, 0},
                                           Gesture{"OutsideOutside", false, false, false, 0},
                                           Gesture{"DraggedOutAndBack", true, true, true, 1}),
                         [](const ::testing::TestParamInfo<Gesture>& tested) { return std::string(tested.param.name); });

// The host records the window that got WM_COMMAND, the id, the notification code and the control
// handle, and one click must give exactly one record.
TEST_F(Buttons, ClickTellsTheParentTheIdAndTheButton) {
    headless::Click(button, 5, 5);
    Settle();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].from, host);
    EXPECT_EQ(Commands()[0].id, 77);
    EXPECT_EQ(Commands()[0].code, BN_CLICKED);
    EXPECT_EQ(Commands()[0].control, button);
    EXPECT_EQ(GetFocus(), button) << "a click gives the button the focus";
}

TEST_F(Buttons, ReleaseAfterTheHoldWasLostElsewhereIsNoClick) {
    // The second button has id 78, so its own clicks are not counted by Clicks.
    HWND other = MakeControl(WC_BUTTONA, "Other", BS_PUSHBUTTON, 200, 30, 80, 24, 78, host);
    Settle();
    headless::MouseDown(button, 10, 10);
    headless::MouseUp(other, 10, 10);  // released over another control
    // The second press starts on the other control; releasing it over the first button must not
    // count as that button's click, because the first button's press already ended with the
    // release over the other control.
    headless::MouseDown(other, 10, 10);
    headless::MouseMove(button, 10, 10, MK_LBUTTON);
    headless::MouseUp(button, 10, 10);
    Settle();
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(Buttons, SpaceOnTheFocusedButtonClicksOnRelease) {
    SetFocus(button);
    headless::KeyDown(VK_SPACE);
    Settle();
    EXPECT_EQ(Clicks(), 0) << "the click comes when Space is released";
    headless::KeyUp(VK_SPACE);
    Settle();
    EXPECT_EQ(Clicks(), 1);
}

// BM_CLICK on the disabled button sends no notification either.
TEST_F(Buttons, DisabledButtonIgnoresClicksAndBmClick) {
    EnableWindow(button, FALSE);
    headless::Click(button, 5, 5);
    SendMessageA(button, BM_CLICK, 0, 0);
    Settle();
    EXPECT_EQ(Clicks(), 0);
    EnableWindow(button, TRUE);
    // No Settle follows this BM_CLICK: the BN_CLICKED must already be recorded when SendMessageA
    // returns.
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Clicks(), 1);
}

// The parent may destroy the button (and itself) in answer to the click, as a
// new-game button does when the strip it sits in is made anew.
TEST_F(Buttons, ParentMayDestroyTheButtonWhileHandlingItsClick) {
    // doomed first holds the fixture's button and is then replaced by the bitmap button made
    // inside the strip.
    HWND doomed = button;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    // A lambda without captures converts to a plain window procedure; on any WM_COMMAND it
    // destroys the strip, and with it the button that sent the notification, while that button is
    // still handling its click.
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_COMMAND) DestroyWindow(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    wc.lpszClassName = "Destroyer";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND strip = CreateWindowExA(0, "Destroyer", "", WS_CHILD | WS_VISIBLE, 0, 100, 200, 50, host, nullptr, instance,
                                 nullptr);
    // A 25 by 25 bitmap push button with id 1199 is made a child of the strip, so its WM_COMMAND
    // reaches the destroying procedure.
    doomed = MakeControl(WC_BUTTONA, "X", BS_PUSHBUTTON | BS_BITMAP, 10, 10, 25, 25, 1199, strip);
    Settle();
    headless::Click(doomed, 5, 5);
    Settle();
    EXPECT_FALSE(IsWindow(doomed));
    EXPECT_FALSE(IsWindow(strip));
    headless::Key(VK_SPACE);  // whatever has the focus now must not reach the dead button
    Settle();
}

// How the face of a push button looks in each state: (x, y) counted from the
// top-left corner when positive and from the bottom-right corner when negative.
struct Look {
    const char* name;
    DWORD style;
    // When held is set, the test presses the button in its middle before reading any pixel.
    bool held;
    struct Spot {
        int x, y;
        COLORREF colour;
    } spots[4];
};
// Named in test listings and failures by its name, not as a dump of its bytes.
void PrintTo(const Look& c, std::ostream* os) { *os << c.name; }

class PushButtonLooks : public Buttons, public ::testing::WithParamInterface<Look> {};

TEST_P(PushButtonLooks, Edges) {
    const Look& look = GetParam();
    // The fresh button is 60 by 30, the sizes that negative spot offsets are counted back from.
    HWND b = MakeControl(WC_BUTTONA, "", look.style, 150, 100, 60, 30, 5, host);
    Settle();
    if (look.held) {
        headless::MouseDown(b, 30, 15);
        Settle();
    }
    for (const Look::Spot& spot : look.spots) {
        // For example, x = -1 gives 59, the last column, and x = -2 gives 58.
        int x = spot.x >= 0 ? spot.x : 60 + spot.x;
        int y = spot.y >= 0 ? spot.y : 30 + spot.y;
        EXPECT_EQ(headless::Pixel(b, x, y), spot.colour) << "at " << x << ", " << y;
    }
}

// Raised has a white top-left, a black outer bottom-right and a shadow inside it. A default button
// gets a black ring all round first, which moves the white to (1, 1) and doubles the black at the
// bottom-right. Held has a black top-left with shadow inside it and face from (2, 2).
INSTANTIATE_TEST_SUITE_P(
    Table, PushButtonLooks,
    ::testing::Values(
        Look{"Raised", BS_PUSHBUTTON, false, {{0, 0, kWhite}, {-1, -1, kBlack}, {-2, -2, kShadow}, {1, 1, kFace}}},
        Look{"DefaultFrame", BS_DEFPUSHBUTTON, false, {{0, 0, kBlack}, {1, 1, kWhite}, {-1, -1, kBlack}, {-2, -2, kBlack}}},
        Look{"Held", BS_PUSHBUTTON, true, {{0, 0, kBlack}, {1, 1, kShadow}, {-2, -2, kShadow}, {2, 2, kFace}}}),
    [](const ::testing::TestParamInfo<Look>& tested) { return std::string(tested.param.name); });

// (4, 4) lies inside the two-pixel edges: it shows face before the focus arrives, and with the
// focus every other pixel of that row is black.
TEST_F(Buttons, FocusShowsADottedRectangleInsideTheEdges) {
    HWND other = MakeControl(WC_BUTTONA, "", BS_PUSHBUTTON, 150, 100, 60, 30, 5, host);
    Settle();
    EXPECT_EQ(headless::Pixel(other, 4, 4), kFace);
    SetFocus(other);
    Settle();
    EXPECT_EQ(headless::Pixel(other, 4, 4), kBlack);
    EXPECT_EQ(headless::Pixel(other, 5, 4), kFace) << "dotted, not solid";
    EXPECT_EQ(headless::Pixel(other, 6, 4), kBlack);
    SetFocus(host);
    Settle();
    EXPECT_EQ(headless::Pixel(other, 4, 4), kFace);
}

TEST_F(Buttons, LabelIsCentredInTheFace) {
    // InkBox gives the extent of the pixels in the rectangle that are not kFace; the rectangle
    // stays inside the button's edges, so only the label counts.
    RECT ink = InkBox(button, RECT{3, 3, 77, 21}, kFace);
    ASSERT_LT(ink.left, ink.right) << "the label is drawn";
    // Gaps are measured from the button's outer edges, 0 and 80, so the equal edges on both sides
    // cancel out; ink from 28 to 51, for example, gives gaps of 28 and 29, within the 2-pixel
    // allowance.
    int leftGap = ink.left - 0;
    int rightGap = 80 - ink.right;
    EXPECT_LE(std::abs(leftGap - rightGap), 2);
}

class BitmapButton : public Buttons {
protected:
    void SetUp() override {
        Buttons::SetUp();
        // The picture comes from the test's own resources; face is a 26 by 25 bitmap push button
        // that has no picture until BM_SETIMAGE.
        picture = LoadBitmapA(instance, MAKEINTRESOURCEA(kPictureBitmap));
        ASSERT_NE(picture, nullptr);
        face = MakeControl(WC_BUTTONA, "New", BS_PUSHBUTTON | BS_BITMAP, 150, 100, 26, 25, 1199, host);
    }
    // Where the picture's top-left pixel lands on a button of 26 x 25.
    static constexpr int kLeft = (26 - kPictureWidth) / 2;
    // Integer division puts any odd leftover pixel on the right or bottom: a 17-pixel-wide picture
    // on 26 would get 4 columns on the left and 5 on the right.
    static constexpr int kTop = (25 - kPictureHeight) / 2;
    // Compares every pixel of the picture, placed from (left, top), with PictureAt, and reports
    // the picture coordinates of each mismatch.
    void ExpectPictureAt(int left, int top) {
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                EXPECT_EQ(headless::Pixel(face, left + x, top + y), PictureAt(x, y)) << x << ", " << y;
    }
    HBITMAP picture = nullptr;
    HWND face = nullptr;
};

TEST_F(BitmapButton, ShowsTheImageCentred) {
    // BM_SETIMAGE returns the image set before it, which is 0 on a new button.
    EXPECT_EQ(SendMessageA(face, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)picture), 0);
    Settle();
    ExpectPictureAt(kLeft, kTop);
    // The columns just left and right of the picture are plain face, so the picture is drawn at
    // its own size.
    EXPECT_EQ(headless::Pixel(face, kLeft - 1, kTop), kFace);
    EXPECT_EQ(headless::Pixel(face, kLeft + kPictureWidth, kTop), kFace);
    EXPECT_EQ(SendMessageA(face, BM_GETIMAGE, IMAGE_BITMAP, 0), (LRESULT)picture);
}

TEST_F(BitmapButton, HeldButtonShiftsTheImageByOnePixel) {
    SendMessageA(face, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)picture);
    // (2, 2) lies inside the button but away from the centred picture.
    headless::MouseDown(face, 2, 2);
    Settle();
    ExpectPictureAt(kLeft + 1, kTop + 1);
}

TEST_F(BitmapButton, SetImageReturnsThePreviousAndRepaints) {
    // A second bitmap is loaded from the same resource, and each BM_SETIMAGE below must return the
    // one set before it.
    HBITMAP second = LoadBitmapA(instance, MAKEINTRESOURCEA(kPictureBitmap));
    SendMessageA(face, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)picture);
    Settle();
    EXPECT_EQ(SendMessageA(face, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)second), (LRESULT)picture);
    // Setting 0 removes the picture, so after repainting, the picture's top-left spot shows face.
    EXPECT_EQ(SendMessageA(face, BM_SETIMAGE, IMAGE_BITMAP, 0), (LRESULT)second);
    Settle();
    EXPECT_EQ(headless::Pixel(face, kLeft, kTop), kFace) << "no image, no picture";
}

class CheckBoxes : public Buttons {
protected:
    void SetUp() override {
        Buttons::SetUp();
        // An auto check box, 120 by 20 with id 1102, placed below the push button.
        box = MakeControl(WC_BUTTONA, "Upload", BS_AUTOCHECKBOX, 40, 100, 120, 20, 1102, host);
        Settle();
    }
    // Black pixels inside the white square: the tick.
    int TickPixels() { return CountColour(box, RECT{2, 5, 11, 14}, kBlack); }
    HWND box = nullptr;
};

TEST_F(CheckBoxes, ClickTogglesAndTellsTheParent) {
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    headless::Click(box, 5, 10);
    Settle();
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    // More than 5 black pixels in the square means a tick is drawn, and 0 means none.
    EXPECT_GT(TickPixels(), 5);
    headless::Click(box, 60, 10);  // on the label
    Settle();
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(TickPixels(), 0);
    // Both clicks are reported, and the second one comes from the check box, id 1102.
    ASSERT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Commands()[1].id, 1102);
    EXPECT_EQ(Commands()[1].code, BN_CLICKED);
}

TEST_F(CheckBoxes, SpaceToggles) {
    SetFocus(box);
    headless::Key(VK_SPACE);
    Settle();
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
}

// BM_SETCHECK changes the state and the drawing but sends no BN_CLICKED.
TEST_F(CheckBoxes, SetCheckShowsTheTickWithoutTellingTheParent) {
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    Settle();
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_GT(TickPixels(), 5);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(CheckBoxes, BoxIsSunkenAndWhite) {
    // The 13-pixel square is centred in the 20-pixel height, (20 - 13) / 2 = 3, so its top edge is
    // row 3. Shadow, then black, make the sunken two-pixel edge at the top-left, and the interior
    // from (2, 5) to the far corner (12, 15) is white.
    int top = (20 - 13) / 2;
    EXPECT_EQ(headless::Pixel(box, 0, top), kShadow);
    EXPECT_EQ(headless::Pixel(box, 1, top + 1), kBlack);
    EXPECT_EQ(headless::Pixel(box, 12, top + 12), kWhite);
    EXPECT_EQ(headless::Pixel(box, 2, top + 2), kWhite);
}

TEST_F(CheckBoxes, PlainCheckBoxOnlyReportsTheClick) {
    // BS_CHECKBOX, unlike BS_AUTOCHECKBOX, leaves the state to the parent: the click is reported
    // but the box stays unchecked.
    HWND plain = MakeControl(WC_BUTTONA, "Plain", BS_CHECKBOX, 40, 130, 120, 20, 1103, host);
    Settle();
    headless::Click(plain, 5, 10);
    Settle();
    EXPECT_EQ(SendMessageA(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].id, 1103);
}

TEST_F(CheckBoxes, PushButtonsHaveNoCheckState) {
    // BM_SETCHECK on a push button is ignored, and BM_GETCHECK then reports unchecked.
    SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(CheckBoxes, FontChangeWithRedrawRepaintsTheLabel) {
    // A negative height asks GDI for a character height of 20 pixels.
    HFONT big = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    // The rectangle runs from x = 17, right of the square, to the box's right edge, so only the
    // label's ink is measured.
    RECT label = {17, 0, 120, 20};
    RECT before = InkBox(box, label, kFace);
    // An lParam of TRUE asks the control to redraw with the new font.
    SendMessageA(box, WM_SETFONT, (WPARAM)big, TRUE);
    EXPECT_EQ(SendMessageA(box, WM_GETFONT, 0, 0), (LRESULT)big);
    Settle();
    RECT after = InkBox(box, label, kFace);
    EXPECT_GT(after.right - after.left, before.right - before.left);
}

}  // namespace
}  // namespace controlstest
