// A pressed button or check box follows its press to the release wherever the
// pointer goes: over a window that is not a control, outside its own window or
// over another one. It clicks only when the release is over it, and never stays
// drawn held once the press is over.
#include "controls_fixture.h"

namespace controlstest {
namespace {

constexpr WORD kId = 77;

// A plain window beside the control, that knows nothing of buttons (like a
// game board).
LRESULT BoardProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class HeldButton : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = BoardProcedure;
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = "Board";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        other = CreateWindowExA(0, "Host", "Other", WS_OVERLAPPED | WS_VISIBLE, 600, 60, 200, 150, nullptr, nullptr,
                                instance, nullptr);
        host = MakeHost();
        board = CreateWindowExA(0, "Board", "", WS_CHILD | WS_VISIBLE, 40, 100, 200, 120, host, nullptr, instance,
                                nullptr);
    }

    void MakeButton(DWORD style) {
        button = MakeControl(WC_BUTTONA, "Go", style, 40, 30, 100, 24, kId, host);
        Settle();
        ASSERT_EQ(GetActiveWindow(), host);
    }

    int Clicks() const {
        int clicks = 0;
        for (const Command& c : Commands()) clicks += c.id == kId && c.code == BN_CLICKED;
        return clicks;
    }

    // A push button's held face has a black top-left corner, a raised one a
    // white corner.
    bool DrawnHeld() {
        Settle();
        return headless::Pixel(button, 0, 0) == kBlack;
    }

    HWND host = nullptr, board = nullptr, other = nullptr, button = nullptr;
};

// One pointer event of a gesture, and where it happens.
struct Step {
    enum Kind { Down, Move, Up } kind;
    enum Place { OnButton, OnBoard, OutsideTheWindow, OnOtherWindow } place;
};

struct Gesture {
    const char* name;
    std::vector<Step> steps;
    int clicks;
};

void PrintTo(const Gesture& g, std::ostream* os) { *os << g.name; }

struct Kind {
    const char* name;
    DWORD style;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class HeldButtonGestures : public HeldButton, public ::testing::WithParamInterface<std::tuple<Kind, Gesture>> {
protected:
    void Perform(const Step& step) {
        HWND where = button;
        int x = 10, y = 10;
        switch (step.place) {
        case Step::OnButton:
            break;
        case Step::OnBoard:
            where = board;
            break;
        case Step::OutsideTheWindow:  // above and left of the host, over no window
            where = host;
            x = -30;
            y = -40;
            break;
        case Step::OnOtherWindow:
            where = other;
            x = 50;
            y = 50;
            break;
        }
        switch (step.kind) {
        case Step::Down: headless::MouseDown(where, x, y); break;
        case Step::Move: headless::MouseMove(where, x, y, MK_LBUTTON); break;
        case Step::Up: headless::MouseUp(where, x, y); break;
        }
        Settle();
    }
};

TEST_P(HeldButtonGestures, ClickOnlyWhenReleasedOverIt) {
    const Kind& kind = std::get<0>(GetParam());
    const Gesture& g = std::get<1>(GetParam());
    MakeButton(kind.style);
    for (const Step& step : g.steps) Perform(step);
    EXPECT_EQ(Clicks(), g.clicks);
    if (kind.style == BS_AUTOCHECKBOX) {
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), g.clicks % 2 ? BST_CHECKED : BST_UNCHECKED);
    } else {
        EXPECT_FALSE(DrawnHeld()) << "the press is over";
    }
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), host) << "a release over another window does not activate it";
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    Table, HeldButtonGestures,
    ::testing::Combine(
        ::testing::Values(Kind{"PushButton", BS_PUSHBUTTON}, Kind{"CheckBox", BS_AUTOCHECKBOX}),
        ::testing::Values(
            Gesture{"ReleasedOverASibling", {{S::Down, S::OnButton}, {S::Up, S::OnBoard}}, 0},
            Gesture{"ReleasedOutsideItsWindow",
                    {{S::Down, S::OnButton}, {S::Move, S::OutsideTheWindow}, {S::Up, S::OutsideTheWindow}},
                    0},
            Gesture{"ReleasedOverAnotherWindow", {{S::Down, S::OnButton}, {S::Up, S::OnOtherWindow}}, 0},
            Gesture{"DraggedOverASiblingAndBack",
                    {{S::Down, S::OnButton}, {S::Move, S::OnBoard}, {S::Move, S::OnButton}, {S::Up, S::OnButton}},
                    1},
            Gesture{"DraggedOutOfItsWindowAndBack",
                    {{S::Down, S::OnButton},
                     {S::Move, S::OutsideTheWindow},
                     {S::Move, S::OnButton},
                     {S::Up, S::OnButton}},
                    1},
            // The press that ended elsewhere must not make a later drag onto
            // the button count as its click.
            Gesture{"ReleasedOverASiblingThenADragFromThereEndsOnIt",
                    {{S::Down, S::OnButton},
                     {S::Up, S::OnBoard},
                     {S::Down, S::OnBoard},
                     {S::Move, S::OnButton},
                     {S::Up, S::OnButton}},
                    0})),
    [](const ::testing::TestParamInfo<std::tuple<Kind, Gesture>>& tested) {
        return std::string(std::get<0>(tested.param).name) + "_" + std::get<1>(tested.param).name;
    });

TEST_F(HeldButton, DrawnHeldOnlyWhileThePointerIsOverIt) {
    MakeButton(BS_PUSHBUTTON);
    headless::MouseDown(button, 10, 10);
    EXPECT_TRUE(DrawnHeld());
    headless::MouseMove(board, 10, 10, MK_LBUTTON);
    EXPECT_FALSE(DrawnHeld());
    headless::MouseMove(host, -30, -40, MK_LBUTTON);
    EXPECT_FALSE(DrawnHeld());
    headless::MouseMove(button, 90, 20, MK_LBUTTON);
    EXPECT_TRUE(DrawnHeld());
    headless::MouseUp(board, 5, 5);
    EXPECT_FALSE(DrawnHeld());
    headless::MouseMove(button, 10, 10);
    EXPECT_FALSE(DrawnHeld()) << "passing over it after the release does not press it again";
    EXPECT_EQ(Clicks(), 0);
}

// Ways a press can be cut short before its release: the button pops up, and
// the release that follows, even over it, is no click.
struct Interruption {
    const char* name;
    void (*act)(HWND button, HWND other);
};

void PrintTo(const Interruption& i, std::ostream* os) { *os << i.name; }

class HeldButtonInterrupted : public HeldButton, public ::testing::WithParamInterface<Interruption> {};

TEST_P(HeldButtonInterrupted, PopsUpAndTheReleaseIsNoClick) {
    MakeButton(BS_PUSHBUTTON);
    headless::MouseDown(button, 10, 10);
    ASSERT_TRUE(DrawnHeld());
    GetParam().act(button, other);
    SetActiveWindow(host);
    Settle();
    EXPECT_FALSE(DrawnHeld());
    headless::MouseMove(button, 12, 12, MK_LBUTTON);
    headless::MouseUp(button, 12, 12);
    EXPECT_FALSE(DrawnHeld());
    EXPECT_EQ(Clicks(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeldButtonInterrupted,
    ::testing::Values(Interruption{"AnotherWindowIsActivated", [](HWND, HWND other) { SetActiveWindow(other); }},
                      Interruption{"HiddenAndShownAgain",
                                   [](HWND button, HWND) {
                                       ShowWindow(button, SW_HIDE);
                                       ShowWindow(button, SW_SHOW);
                                   }},
                      Interruption{"DisabledAndEnabledAgain",
                                   [](HWND button, HWND) {
                                       EnableWindow(button, FALSE);
                                       EnableWindow(button, TRUE);
                                   }},
                      Interruption{"TheFocusMovesAway", [](HWND button, HWND) { SetFocus(GetParent(button)); }}),
    [](const ::testing::TestParamInfo<Interruption>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace controlstest
