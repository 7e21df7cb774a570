// Input: where presses, moves and keys go, with which coordinates and flags;
// focus and activation; the owner of a modal window taking no input.
#include "core_fixture.h"
#include "platform/core/core.h"

using namespace coretest;

namespace {

// The expected routes below depend on these exact rectangles; moving any window changes which
// window each point hits.
class Input : public CoreTest {
protected:
    // A window (100, 50, 200 x 150) with a child (10, 10, 80 x 80) holding a
    // grandchild (20, 30, 40 x 20), and a second child (120, 10, 50 x 50).
    void SetUp() override {
        CoreTest::SetUp();
        top = MakeTop(100, 50, 200, 150);
        child = MakeChild(top, 10, 10, 80, 80, 1);
        grandchild = MakeChild(child, 20, 30, 40, 20, 2);
        second = MakeChild(top, 120, 10, 50, 50, 3);
        // Creating and showing windows queues messages; running the queue dry and then clearing
        // leaves the log holding only what each test itself causes.
        headless::RunUntilIdle();
        Record().Clear();
    }

    // Fails the current test unless exactly one press was logged; with none it returns a zeroed
    // Received, so the caller's checks fail instead of indexing an empty vector.
    Received OnlyPress() {
        auto presses = Record().Only(WM_LBUTTONDOWN);
        EXPECT_EQ(presses.size(), 1u);
        return presses.empty() ? Received{} : presses[0];
    }

    HWND top = nullptr, child = nullptr, grandchild = nullptr, second = nullptr;
};

// For a nested target, the expected coordinates are the point less every ancestor's origin below
// top.
struct RouteCase {
    int x, y;        // in the top-level window's client area
    int window;      // 0 top, 1 child, 2 grandchild, 3 second
    int cx, cy;      // expected client coordinates there
};

TEST_F(Input, PressesGoToTheDeepestWindowWithItsClientCoordinates) {
    // E.g. 29, 39 is child's 19, 29, one pixel left of and above the grandchild, whose origin is
    // 30, 40 in top. 70, 60 is just past the grandchild's far edges (30 + 40, 40 + 20), so child
    // takes it at 60, 50. 90, 90 is past child's 80 x 80, so top takes it, and 125, 15 is second's
    // 5, 5.
    const RouteCase cases[] = {
        {5, 5, 0, 5, 5},       {10, 10, 1, 0, 0},      {29, 39, 1, 19, 29},  {30, 40, 2, 0, 0},
        {69, 59, 2, 39, 19},   {70, 60, 1, 60, 50},    {89, 89, 1, 79, 79},  {90, 90, 0, 90, 90},
        {125, 15, 3, 5, 5},    {199, 149, 0, 199, 149},
    };
    // Indexed by RouteCase::window.
    HWND windows[] = {top, child, grandchild, second};
    for (const RouteCase& c : cases) {
        Record().Clear();
        headless::Click(top, c.x, c.y);
        headless::RunUntilIdle();
        Received press = OnlyPress();
        EXPECT_EQ(press.hwnd, windows[c.window]) << "at " << c.x << "," << c.y;
        EXPECT_EQ(GET_X_LPARAM(press.lParam), c.cx) << "at " << c.x << "," << c.y;
        EXPECT_EQ(GET_Y_LPARAM(press.lParam), c.cy) << "at " << c.x << "," << c.y;
        // The release must go to the same window as the press.
        auto releases = Record().Only(WM_LBUTTONUP);
        ASSERT_EQ(releases.size(), 1u);
        EXPECT_EQ(releases[0].hwnd, windows[c.window]);
    }
}

TEST_F(Input, DisabledAndHiddenChildrenLetThePressThroughToTheirParent) {
    // 35, 45 lies inside the grandchild (30..69 by 40..59 in top's client area); disabled, it
    // passes the press to child.
    EnableWindow(grandchild, FALSE);
    headless::Click(top, 35, 45);
    headless::RunUntilIdle();
    EXPECT_EQ(OnlyPress().hwnd, child);

    Record().Clear();
    // Hiding child hides its grandchild with it, so the same point falls through to top.
    ShowWindow(child, SW_HIDE);
    headless::Click(top, 35, 45);
    headless::RunUntilIdle();
    EXPECT_EQ(OnlyPress().hwnd, top);
}

// button: 0 left, 1 right, 2 middle, matching the messages in each row; keys: the MK_ flags held
// during the click; downFlags and upFlags: the wParam expected with the down and up messages.
struct FlagCase {
    int button;
    DWORD keys;
    UINT down, up;
    WPARAM downFlags, upFlags;
};

TEST_F(Input, ButtonsAndModifiersArriveAsMouseFlags) {
    // The pressed button's own MK_ bit shows in the down message and not in the up, while held
    // modifiers and other held buttons show in both. E.g. a right click with Control and the left
    // button held gives MK_RBUTTON | MK_CONTROL | MK_LBUTTON down and MK_CONTROL | MK_LBUTTON up.
    const FlagCase cases[] = {
        {0, 0, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 0},
        {1, 0, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 0},
        {2, 0, WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON, 0},
        {0, MK_SHIFT, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_SHIFT, MK_SHIFT},
        {1, MK_CONTROL | MK_LBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON | MK_CONTROL | MK_LBUTTON,
         MK_CONTROL | MK_LBUTTON},
    };
    for (const FlagCase& c : cases) {
        Record().Clear();
        headless::Click(top, 5, 5, c.button, c.keys);
        headless::RunUntilIdle();
        auto down = Record().Only(c.down);
        auto up = Record().Only(c.up);
        ASSERT_EQ(down.size(), 1u) << "button " << c.button;
        ASSERT_EQ(up.size(), 1u) << "button " << c.button;
        EXPECT_EQ(down[0].wParam, c.downFlags) << "button " << c.button;
        EXPECT_EQ(up[0].wParam, c.upFlags) << "button " << c.button;
    }
    Record().Clear();
    // 35, 45 in top is the grandchild's 5, 5, since its origin is 30, 40; the move must carry
    // exactly the given flags.
    headless::MouseMove(top, 35, 45, MK_RBUTTON | MK_SHIFT);
    headless::RunUntilIdle();
    auto moves = Record().Only(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, grandchild);
    EXPECT_EQ(moves[0].wParam, static_cast<WPARAM>(MK_RBUTTON | MK_SHIFT));
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(5, 5));
}

TEST_F(Input, KeysGoToTheFocusedWindowAndTranslateToCharacters) {
    SetFocus(grandchild);
    Record().Clear();
    // Four Key calls: plain A, shifted A, Return and Left, followed by typed text.
    headless::Key('A');
    headless::Key('A', FSHIFT);
    headless::Key(VK_RETURN);
    headless::Key(VK_LEFT);
    headless::Type("z!");
    headless::RunUntilIdle();
    // Only the four Key calls are expected to give key-down and key-up messages; the typed "z!" is
    // expected to arrive as WM_CHAR alone.
    EXPECT_EQ(Record().MessagesOf(grandchild, {WM_KEYDOWN}).size(), 4u);
    EXPECT_EQ(Record().MessagesOf(grandchild, {WM_KEYUP}).size(), 4u);
    std::string typed;
    for (const Received& r : Record().Only(WM_CHAR)) {
        EXPECT_EQ(r.hwnd, grandchild);
        typed.push_back(static_cast<char>(r.wParam));
    }
    // Left gives no character, so the characters are a, A, a carriage return from Return, then z
    // and !.
    EXPECT_EQ(typed, "aA\rz!");
}

TEST_F(Input, AltCombinationsAndF10AreSystemKeys) {
    SetFocus(child);
    Record().Clear();
    headless::Key('G', FALT);
    headless::Key(VK_F10);
    headless::Key(VK_F2);
    headless::RunUntilIdle();
    // Alt+G and F10 both come as system keys, but only Alt+G carries KF_ALTDOWN_BIT; F2 stays a
    // plain key.
    auto sys = Record().Only(WM_SYSKEYDOWN);
    ASSERT_EQ(sys.size(), 2u);
    EXPECT_EQ(sys[0].wParam, static_cast<WPARAM>('G'));
    EXPECT_NE(sys[0].lParam & KF_ALTDOWN_BIT, 0);
    EXPECT_EQ(sys[1].wParam, static_cast<WPARAM>(VK_F10));
    EXPECT_EQ(sys[1].lParam & KF_ALTDOWN_BIT, 0);
    auto plain = Record().Only(WM_KEYDOWN);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].wParam, static_cast<WPARAM>(VK_F2));
    auto sysChars = Record().Only(WM_SYSCHAR);
    ASSERT_EQ(sysChars.size(), 1u);
    EXPECT_EQ(sysChars[0].wParam, static_cast<WPARAM>('g'));
    // F10 and F2 produce no character, and Alt+G's character comes only as WM_SYSCHAR, lowercase.
    EXPECT_TRUE(Record().Only(WM_CHAR).empty());
}

TEST_F(Input, KeyStateFollowsTheMessageBeingHandled) {
    SetFocus(child);
    SHORT shiftDuringKey = 0;
    // Reads the key state from inside WM_KEYDOWN and returns false so default handling still runs;
    // shiftDuringKey is captured by reference, so the handler must not outlive this test.
    Record().handlers[child] = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_KEYDOWN) shiftDuringKey = GetKeyState(VK_SHIFT);
        return false;
    };
    headless::Key(VK_TAB, FSHIFT);
    headless::RunUntilIdle();
    // A negative SHORT means the high bit is set, the key-down state.
    EXPECT_LT(shiftDuringKey, 0);
    headless::Key(VK_TAB);
    headless::RunUntilIdle();
    // With a plain Tab the handler sees Shift up, so the state follows each message rather than
    // sticking at the last modifier seen.
    EXPECT_EQ(shiftDuringKey, 0);
}

// Alt let go while the focus moved between windows: the desktop drops that
// release, then says which modifiers are still down. The next Alt is a fresh
// press (no "was down" bit), and a modifier still held stays held.
TEST_F(Input, AModifierReleasedWhileTheFocusMovedIsForgotten) {
    SetFocus(child);
    headless::KeyDown(VK_SHIFT, FSHIFT);
    headless::KeyDown(VK_MENU, FSHIFT | FALT);
    headless::RunUntilIdle();
    // A KeysUp report lists the modifiers still held, here only Shift, so Alt's state is cleared
    // while Shift's stays down.
    core::RawInput stillHeld(core::RawInput::KeysUp);
    stillHeld.mods = FSHIFT;
    core::QueueInput(stillHeld);
    headless::RunUntilIdle();
    EXPECT_EQ(GetKeyState(VK_MENU), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    Record().Clear();
    headless::KeyDown(VK_MENU, FSHIFT | FALT);
    headless::RunUntilIdle();
    auto alt = Record().Only(WM_SYSKEYDOWN);
    ASSERT_EQ(alt.size(), 1u);
    // Bit 30 of a key message's lParam is the previous-state bit; zero means Alt was not already
    // down.
    EXPECT_EQ(alt[0].lParam & (1 << 30), 0) << "a fresh press, not a repeat";
}

// Alt+F4 taken by the window manager: the Alt goes down in one window, the
// focus moves, the Alt comes up in the next. That is no Alt tapped alone, which
// would put the next window's menu bar in menu mode and spend the next Alt+H.
TEST_F(Input, AnAltHeldAcrossAFocusChangeIsNoTap) {
    SetFocus(child);
    headless::KeyDown(VK_MENU, FALT);
    headless::RunUntilIdle();
    // This time the report still lists Alt, so Alt stays down across the focus change.
    core::RawInput stillHeld(core::RawInput::KeysUp);
    stillHeld.mods = FALT;
    core::QueueInput(stillHeld);
    headless::RunUntilIdle();
    EXPECT_LT(GetKeyState(VK_MENU), 0) << "still held";
    // A press followed only by a restatement of the held Alt is not a tap, so TakeAltTap must
    // report false.
    EXPECT_FALSE(core::TakeAltTap());
}

TEST_F(Input, InputIsRoutedWhenTakenNotWhenGiven) {
    // A press that opens a new window: the key typed after it goes to the new
    // window, which took the focus in between.
    HWND opened = nullptr;
    // Creating a top-level window inside the press handler moves activation and focus to it before
    // the queued 'X' is routed.
    Record().handlers[child] = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_LBUTTONDOWN) opened = MakeTop(400, 400, 50, 50, nullptr, "opened");
        return false;
    };
    headless::Click(top, 15, 15);
    // Both inputs are queued before either is dispatched; the key must be routed when it is taken
    // from the queue, after the click's handler has run.
    headless::Key('X');
    headless::RunUntilIdle();
    ASSERT_NE(opened, nullptr);
    auto keys = Record().Only(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].hwnd, opened);
}

class Focus : public CoreTest {};

TEST_F(Focus, ShowingATopLevelWindowActivatesAndFocusesIt) {
    HWND a = MakeTop(0, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    HWND b = MakeTop(200, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), b);
    auto activations = Record().Only(WM_ACTIVATE);
    // Three activations: a activated, then a deactivated before b is activated, in that order.
    ASSERT_EQ(activations.size(), 3u);
    EXPECT_EQ(activations[1].hwnd, a);
    EXPECT_EQ(activations[1].wParam, static_cast<WPARAM>(WA_INACTIVE));
    EXPECT_EQ(activations[2].hwnd, b);
    EXPECT_EQ(activations[2].wParam, static_cast<WPARAM>(WA_ACTIVE));
}

TEST_F(Focus, AClickActivatesTheWindowAndRestoresItsFocusedChild) {
    HWND a = MakeTop(0, 0, 100, 100);
    HWND field = MakeChild(a, 10, 10, 20, 20);
    SetFocus(field);
    HWND b = MakeTop(200, 0, 100, 100);
    // Showing b took the focus from a's field.
    EXPECT_EQ(GetFocus(), b);
    Record().Clear();
    // 80, 80 is in a's client area but outside field (10..29), so the press hits a itself, which
    // reactivates a and gives the focus back to field.
    headless::Click(a, 80, 80);
    headless::RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(Record().MessagesOf(field, {WM_SETFOCUS}).size(), 1u);
    EXPECT_EQ(Record().MessagesOf(b, {WM_KILLFOCUS}).size(), 1u);
}

TEST_F(Focus, SetFocusSendsKillThenSet) {
    HWND a = MakeTop(0, 0, 100, 100);
    HWND one = MakeChild(a, 0, 0, 10, 10);
    HWND two = MakeChild(a, 20, 0, 10, 10);
    SetFocus(one);
    Record().Clear();
    EXPECT_EQ(SetFocus(two), one);
    // SetFocus sends both messages synchronously, so right after the call the log holds exactly
    // the kill then the set, with no queue run.
    ASSERT_EQ(Record().log.size(), 2u);
    EXPECT_EQ(Record().log[0].hwnd, one);
    EXPECT_EQ(Record().log[0].message, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(Record().log[1].hwnd, two);
    EXPECT_EQ(Record().log[1].message, static_cast<UINT>(WM_SETFOCUS));
    // SetFocus(nullptr) returns the previous focus and leaves no window focused.
    EXPECT_EQ(SetFocus(nullptr), two);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Focus, DestroyingOrHidingTheFocusedChildGivesTheFocusToItsWindow) {
    HWND a = MakeTop(0, 0, 100, 100);
    HWND one = MakeChild(a, 0, 0, 10, 10);
    HWND two = MakeChild(a, 20, 0, 10, 10);
    SetFocus(one);
    // Destroying or hiding the focused child moves the focus up to its top-level window, not to
    // the sibling.
    DestroyWindow(one);
    EXPECT_EQ(GetFocus(), a);
    SetFocus(two);
    ShowWindow(two, SW_HIDE);
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(Focus, DestroyingTheActiveWindowActivatesItsOwner) {
    HWND other = MakeTop(500, 0, 100, 100, nullptr, "other");
    HWND owner = MakeTop(0, 0, 100, 100, nullptr, "owner");
    // other is made active before owned is created, yet it is owner, not other, that must regain
    // activation when owned goes.
    SetActiveWindow(other);
    HWND owned = MakeTop(10, 10, 50, 50, nullptr, "owned", owner);
    ASSERT_EQ(GetActiveWindow(), owned);
    DestroyWindow(owned);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    // With both owner and owned gone, activation falls back to other.
    DestroyWindow(owner);
    EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(Focus, TheDisabledOwnerOfAModalWindowTakesNoInput) {
    HWND owner = MakeTop(0, 0, 300, 300, nullptr, "owner");
    HWND button = MakeChild(owner, 10, 10, 50, 20);
    // The owner is disabled before the modal window is created, and the focus is put in the modal
    // window's field.
    EnableWindow(owner, FALSE);
    HWND modal = MakeTop(100, 100, 100, 100, nullptr, "modal", owner);
    HWND field = MakeChild(modal, 0, 0, 50, 20);
    SetFocus(field);
    headless::RunUntilIdle();
    Record().Clear();

    // A press on the button, the close box and a key are all aimed at or around the disabled
    // owner; none may reach it or its button, while the key, routed by focus, reaches field.
    headless::Click(owner, 20, 20);   // on the owner's button
    headless::CloseBox(owner);
    headless::Key('Q');
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().MessagesOf(button).empty());
    EXPECT_TRUE(Record().MessagesOf(owner, {WM_LBUTTONDOWN, WM_CLOSE, WM_SYSCOMMAND}).empty());
    EXPECT_EQ(GetActiveWindow(), modal);
    EXPECT_EQ(Record().MessagesOf(field, {WM_KEYDOWN}).size(), 1u) << "keys still reach the modal window";

    // A third window takes activation, so the next press on the owner checks that it brings the
    // modal window back to the front.
    HWND elsewhere = MakeTop(600, 600, 50, 50, nullptr, "elsewhere");
    ASSERT_EQ(GetActiveWindow(), elsewhere);
    headless::Click(owner, 20, 20);
    headless::RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), modal) << "a press on the owner brings its modal window forward";
    EXPECT_EQ(GetFocus(), field);

    // The modal window at 100, 100, sized 100 x 100, covers this point, so the press goes to it
    // and not to the disabled owner.
    headless::Click(owner, 150, 150);  // where the modal window lies over the owner
    headless::RunUntilIdle();
    EXPECT_EQ(Record().MessagesOf(modal, {WM_LBUTTONDOWN}).size(), 1u);

    // The owner is enabled before the modal window is destroyed; afterwards its button must
    // receive presses again.
    EnableWindow(owner, TRUE);
    DestroyWindow(modal);
    Record().Clear();
    headless::Click(owner, 20, 20);
    headless::RunUntilIdle();
    EXPECT_EQ(Record().MessagesOf(button, {WM_LBUTTONDOWN}).size(), 1u);
}

}  // namespace
