// The mouse capture: where the pointer's messages go while a window holds it,
// every way it ends, what leaves it alone, and a holder that acts on being
// told it lost the capture.
#include "core_fixture.h"

using namespace coretest;

namespace {

const MenuTemplateItem kFileItems[] = {{"E&xit", 100, nullptr, 0}};
const MenuTemplateItem kBar[] = {{"&File", 0, kFileItems, 1}};
const MenuTemplate kMenu = {kBar, 1};
const ResourceEntry kEntries[] = {{ResourceEntry::Menu, MAKEINTRESOURCEA(5), &kMenu}};
const ResourceTable kResources = {kEntries, 1};

// The windows of a test, by role, so that tables of cases can name them.
struct Layout {
    HWND top = nullptr;      // (100, 50, 200 x 150) with a menu bar; active
    HWND holder = nullptr;   // child of top at (10, 10, 80 x 80): takes the capture
    HWND sibling = nullptr;  // child of top at (120, 10, 50 x 50)
    HWND other = nullptr;    // another top-level window at (400, 50, 200 x 150)
    HWND otherChild = nullptr;  // filling it
};

class Capture : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        instance = headless::Start(&kResources);
        RegisterRecordingClass("Top", (HBRUSH)(COLOR_WINDOW + 1));
        RegisterRecordingClass("Child", CreateSolidBrush(RGB(0, 0, 255)));
        w.other = MakeTop(400, 50, 200, 150, nullptr, "Other");
        w.otherChild = MakeChild(w.other, 0, 0, 200, 150, 9);
        w.top = MakeTop(100, 50, 200, 150, LoadMenuA(instance, MAKEINTRESOURCEA(5)));
        w.holder = MakeChild(w.top, 10, 10, 80, 80, 1);
        w.sibling = MakeChild(w.top, 120, 10, 50, 50, 2);
        headless::RunUntilIdle();
        ASSERT_EQ(GetActiveWindow(), w.top);
        Record().Clear();
    }

    static bool IsMouse(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP; }

    std::vector<Received> MouseMessages() const {
        std::vector<Received> out;
        for (const Received& r : Record().log)
            if (IsMouse(r.message)) out.push_back(r);
        return out;
    }

    // Takes the capture for the holder, with the log cleared after it.
    void Hold() {
        ASSERT_EQ(SetCapture(w.holder), nullptr);
        ASSERT_EQ(GetCapture(), w.holder);
        Record().Clear();
    }

    Layout w;
};

// A pointer position in the client coordinates of `top`, and where a move, a
// press and a release there arrive: with the capture, always at the holder;
// without it, at the window under the pointer (or nowhere).
struct Spot {
    const char* name;
    int x, y;
    int heldX, heldY;           // the holder's client coordinates
    HWND Layout::*uncaptured;   // nullptr: no window of ours is there
};

void PrintTo(const Spot& s, std::ostream* os) { *os << s.name; }

class CaptureRouting : public Capture, public ::testing::WithParamInterface<Spot> {};

TEST_P(CaptureRouting, TheHolderHearsEverythingInItsOwnCoordinates) {
    const Spot& s = GetParam();
    auto gesture = [&] {
        headless::MouseMove(w.top, s.x, s.y, MK_LBUTTON);
        headless::MouseDown(w.top, s.x, s.y);
        headless::MouseUp(w.top, s.x, s.y);
        headless::RunUntilIdle();
    };

    Hold();
    gesture();
    std::vector<Received> got = MouseMessages();
    ASSERT_EQ(got.size(), 3u);
    const UINT expected[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP};
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].hwnd, w.holder) << Name(got[i].message);
        EXPECT_EQ(got[i].message, expected[i]);
        EXPECT_EQ(GET_X_LPARAM(got[i].lParam), s.heldX) << Name(got[i].message);
        EXPECT_EQ(GET_Y_LPARAM(got[i].lParam), s.heldY) << Name(got[i].message);
    }
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(GetActiveWindow(), w.top) << "a captured press activates nothing";
    EXPECT_EQ(GetCapture(), w.holder) << "a release alone does not end the capture";

    ReleaseCapture();
    Record().Clear();
    gesture();
    got = MouseMessages();
    if (s.uncaptured == nullptr) {
        EXPECT_TRUE(got.empty());
    } else {
        ASSERT_EQ(got.size(), 3u);
        for (const Received& r : got) EXPECT_EQ(r.hwnd, w.*s.uncaptured) << Name(r.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptureRouting,
    ::testing::Values(Spot{"OverTheHolder", 20, 30, 10, 20, &Layout::holder},
                      Spot{"OverASibling", 130, 20, 120, 10, &Layout::sibling},
                      Spot{"OverItsParent", 5, 120, -5, 110, &Layout::top},
                      Spot{"AboveAndLeftOfTheWindow", -60, -60, -70, -70, nullptr},
                      Spot{"OverAnotherTopLevelWindow", 320, 40, 310, 30, &Layout::otherChild}),
    [](const ::testing::TestParamInfo<Spot>& tested) { return std::string(tested.param.name); });

TEST_F(Capture, APressOnTheMenuBarGoesToTheHolderAndOpensNoMenu) {
    Hold();
    headless::Click(w.top, 30, -10);  // on "File"
    headless::RunUntilIdle();
    std::vector<Received> got = MouseMessages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].hwnd, w.holder);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), -20);
    EXPECT_EQ(headless::TopLevelWindows().size(), 2u) << "no menu popup opened";
}

// A way the capture ends, and who holds it afterwards.
struct Ending {
    const char* name;
    void (*act)(const Layout&);
    HWND Layout::*next;  // nullptr: nobody
    // An open menu holds the desktop's pointer itself, so that a click
    // anywhere, even outside the program, reaches it and closes it.
    bool menuHoldsPointer = false;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class CaptureEnds : public Capture, public ::testing::WithParamInterface<Ending> {};

const Ending kEndings[] = {
    {"ReleaseCapture", [](const Layout&) { ReleaseCapture(); }, nullptr},
    {"AnotherWindowTakesIt", [](const Layout& l) { SetCapture(l.sibling); }, &Layout::sibling},
    {"TheHolderIsDestroyed", [](const Layout& l) { DestroyWindow(l.holder); }, nullptr},
    {"TheHolderIsHidden", [](const Layout& l) { ShowWindow(l.holder, SW_HIDE); }, nullptr},
    {"TheHolderIsDisabled", [](const Layout& l) { EnableWindow(l.holder, FALSE); }, nullptr},
    {"ItsWindowIsDestroyed", [](const Layout& l) { DestroyWindow(l.top); }, nullptr},
    {"ItsWindowIsHidden", [](const Layout& l) { ShowWindow(l.top, SW_HIDE); }, nullptr},
    {"ItsWindowIsDisabled", [](const Layout& l) { EnableWindow(l.top, FALSE); }, nullptr},
    {"AnotherWindowIsActivated", [](const Layout& l) { SetActiveWindow(l.other); }, nullptr},
    {"AMenuOpensFromTheKeyboard",
     [](const Layout&) {
         headless::Key(VK_MENU);
         headless::RunUntilIdle();
     },
     nullptr, true},
};

TEST_P(CaptureEnds, TheHolderIsToldOnce) {
    const Ending& e = GetParam();
    Hold();
    EXPECT_TRUE(headless::PointerCaptured());
    e.act(w);
    HWND next = e.next != nullptr ? w.*e.next : nullptr;
    std::vector<Received> told = Record().Only(WM_CAPTURECHANGED);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].hwnd, w.holder);
    EXPECT_EQ(reinterpret_cast<HWND>(told[0].lParam), next);
    EXPECT_EQ(GetCapture(), next);
    EXPECT_EQ(headless::PointerCaptured(), next != nullptr || e.menuHoldsPointer) << "the desktop follows the capture";

    // Destroyed windows hear of it before they go.
    std::vector<UINT> order = Record().MessagesOf(w.holder, {WM_CAPTURECHANGED, WM_DESTROY});
    if (order.size() == 2) {
        EXPECT_EQ(order[0], static_cast<UINT>(WM_CAPTURECHANGED));
    }
}

// The holder's top-level window destroys itself on hearing that the capture
// is gone (as a window closing on a cancelled drag might): whatever ended the
// capture carries on over the dead windows.
TEST_P(CaptureEnds, TheHolderMayDestroyItsWindowWhenTold) {
    const Ending& e = GetParam();
    HWND top = w.top;
    Record().handlers[w.holder] = [top](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_CAPTURECHANGED) DestroyWindow(top);
        return false;
    };
    Hold();
    e.act(w);
    headless::RunUntilIdle();
    EXPECT_FALSE(IsWindow(w.top));
    EXPECT_FALSE(IsWindow(w.holder));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(headless::PointerCaptured());
    EXPECT_EQ(GetActiveWindow(), w.other) << "the remaining window becomes active";
}

INSTANTIATE_TEST_SUITE_P(Table, CaptureEnds, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& tested) { return std::string(tested.param.name); });

// Changes that leave the holder able to take input keep the capture.
struct Keeping {
    const char* name;
    void (*act)(const Layout&);
};

void PrintTo(const Keeping& k, std::ostream* os) { *os << k.name; }

class CaptureStays : public Capture, public ::testing::WithParamInterface<Keeping> {};

TEST_P(CaptureStays, NoOneIsTold) {
    Hold();
    GetParam().act(w);
    headless::RunUntilIdle();
    EXPECT_EQ(GetCapture(), w.holder);
    EXPECT_TRUE(Record().Only(WM_CAPTURECHANGED).empty());
    EXPECT_TRUE(headless::PointerCaptured());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptureStays,
    ::testing::Values(
        Keeping{"TakenAgainByTheHolder", [](const Layout& l) { EXPECT_EQ(SetCapture(l.holder), l.holder); }},
        Keeping{"FocusMovesInsideItsWindow", [](const Layout& l) { SetFocus(l.sibling); }},
        Keeping{"ItsWindowIsActivatedAgain", [](const Layout& l) { SetActiveWindow(l.top); }},
        Keeping{"ASiblingIsHiddenAndDestroyed",
                [](const Layout& l) {
                    ShowWindow(l.sibling, SW_HIDE);
                    DestroyWindow(l.sibling);
                }},
        Keeping{"AnInactiveWindowIsHidden", [](const Layout& l) { ShowWindow(l.other, SW_HIDE); }},
        Keeping{"TheHolderIsMoved", [](const Layout& l) { MoveWindow(l.holder, 30, 40, 20, 20, TRUE); }}),
    [](const ::testing::TestParamInfo<Keeping>& tested) { return std::string(tested.param.name); });

// A window that cannot take input could never hear the release it waits for.
struct Refusal {
    const char* name;
    HWND (*candidate)(const Layout&);
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class CaptureRefused : public Capture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CaptureRefused, TheCurrentHolderKeepsIt) {
    HWND candidate = GetParam().candidate(w);
    Hold();
    EXPECT_EQ(SetCapture(candidate), w.holder) << "the call answers with the current holder";
    EXPECT_EQ(GetCapture(), w.holder);
    EXPECT_TRUE(Record().Only(WM_CAPTURECHANGED).empty());
}

INSTANTIATE_TEST_SUITE_P(Table, CaptureRefused,
                         ::testing::Values(Refusal{"Hidden",
                                                   [](const Layout& l) {
                                                       ShowWindow(l.sibling, SW_HIDE);
                                                       return l.sibling;
                                                   }},
                                           Refusal{"Disabled",
                                                   [](const Layout& l) {
                                                       EnableWindow(l.sibling, FALSE);
                                                       return l.sibling;
                                                   }},
                                           Refusal{"InsideADisabledWindow",
                                                   [](const Layout& l) {
                                                       EnableWindow(l.other, FALSE);
                                                       return l.otherChild;
                                                   }},
                                           Refusal{"Destroyed",
                                                   [](const Layout& l) {
                                                       DestroyWindow(l.sibling);
                                                       return l.sibling;
                                                   }},
                                           Refusal{"Null", [](const Layout&) { return HWND(nullptr); }}),
                         [](const ::testing::TestParamInfo<Refusal>& tested) { return std::string(tested.param.name); });

// The way a held button uses it: the capture taken on the press carries the
// release made elsewhere back to the window pressed.
TEST_F(Capture, ACapturedPressEndsWithItsReleaseWhereverThatHappens) {
    Record().handlers[w.holder] = [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_LBUTTONDOWN) SetCapture(hwnd);
        if (message == WM_LBUTTONUP) ReleaseCapture();
        return false;
    };
    headless::MouseDown(w.holder, 5, 5);
    headless::MouseMove(w.sibling, 5, 5, MK_LBUTTON);
    headless::MouseUp(w.other, 50, 50);
    headless::MouseMove(w.sibling, 6, 6);
    headless::RunUntilIdle();
    EXPECT_EQ(Record().MessagesOf(w.holder, {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED}));
    EXPECT_EQ(Record().MessagesOf(w.sibling, {WM_MOUSEMOVE}), std::vector<UINT>{WM_MOUSEMOVE})
        << "after the release the pointer goes where it is again";
    EXPECT_TRUE(Record().MessagesOf(w.otherChild).empty());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(headless::PointerCaptured());
}

// Windows that never ask for the capture see no change: a drag leaves the
// window it started in, and the release goes where the pointer is.
TEST_F(Capture, WithoutItADragLeavesTheWindowItStartedIn) {
    headless::MouseDown(w.holder, 5, 5);
    headless::MouseMove(w.sibling, 5, 5, MK_LBUTTON);
    headless::MouseMove(w.holder, 7, 7, MK_LBUTTON);
    headless::MouseUp(w.sibling, 5, 5);
    headless::RunUntilIdle();
    EXPECT_EQ(Record().MessagesOf(w.holder, {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE}));
    EXPECT_EQ(Record().MessagesOf(w.sibling, {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}),
              (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONUP}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(headless::PointerCaptured());
}

}  // namespace
