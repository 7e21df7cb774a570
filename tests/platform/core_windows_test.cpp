// The window tree: creation and destruction order, stale handles, classes,
// rectangles and the default handling of closing.
#include "core_fixture.h"

using namespace coretest;

namespace {

class WindowTree : public CoreTest {};

// On the first WM_CREATE the handler checks the CREATESTRUCTA and creates child 7 inside it. The
// checks then require CreateWindow to return the handle WM_CREATE saw. They also require top to
// get WM_CREATE, WM_SIZE and WM_SHOWWINDOW in that order. Finally, the child's WM_SIZE must come
// first in the log, before top's own.
TEST_F(WindowTree, CreationSendsCreateThenSizeBeforeReturning) {
    HWND created = nullptr;
    HWND childMadeInCreate = nullptr;
    Record().anyWindow = [&](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
        if (message == WM_CREATE && created == nullptr) {
            created = hwnd;
            auto cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            EXPECT_STREQ(cs->lpszName, "Top");
            EXPECT_EQ(cs->cx, 200);
            childMadeInCreate = MakeChild(hwnd, 1, 2, 30, 40, 7);
        }
        return false;
    };
    HWND top = MakeTop(10, 20, 200, 100);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top, created);
    ASSERT_TRUE(IsWindow(childMadeInCreate));
    EXPECT_EQ(GetParent(childMadeInCreate), top);
    EXPECT_EQ(GetDlgCtrlID(childMadeInCreate), 7);

    std::vector<UINT> order = Record().MessagesOf(top, {WM_CREATE, WM_SIZE, WM_SHOWWINDOW});
    EXPECT_EQ(order, (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_SHOWWINDOW}));
    auto sizes = Record().Only(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front().hwnd, childMadeInCreate);  // the child was complete before its parent's first size
    // The last WM_SIZE carries 200 × 100, the size passed to MakeTop, so no frame is taken off the
    // client area.
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(200, 100));
}

// When WM_CREATE answers -1, CreateWindow returns null. The half-made window still gets exactly
// one WM_DESTROY, and its handle is dead afterwards.
TEST_F(WindowTree, CreateHandlerRefusingMakesCreationFail) {
    Record().anyWindow = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_CREATE) return false;
        *result = -1;
        return true;
    };
    EXPECT_EQ(MakeTop(0, 0, 50, 50), nullptr);
    ASSERT_EQ(Record().Only(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(IsWindow(Record().Only(WM_DESTROY)[0].hwnd));
}

// For the tree top{a{a1}, b}, WM_DESTROY runs parent first in creation order (top, a, a1, b).
// WM_NCDESTROY runs children first (a1, a, b, top).
TEST_F(WindowTree, DestroySendsDestroyParentFirstAndFinalMessagesChildrenFirst) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND a = MakeChild(top, 0, 0, 10, 10);
    HWND a1 = MakeChild(a, 0, 0, 5, 5);
    HWND b = MakeChild(top, 20, 0, 10, 10);
    Record().Clear();

    ASSERT_TRUE(DestroyWindow(top));

    std::vector<HWND> destroyed, finished;
    for (const Received& r : Record().log) {
        if (r.message == WM_DESTROY) destroyed.push_back(r.hwnd);
        if (r.message == WM_NCDESTROY) finished.push_back(r.hwnd);
    }
    EXPECT_EQ(destroyed, (std::vector<HWND>{top, a, a1, b}));
    EXPECT_EQ(finished, (std::vector<HWND>{a1, a, b, top}));
    for (HWND h : {top, a, a1, b}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTree, ChildrenAreStillThereDuringTheParentsDestroy) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 10, 10);
    bool childAlive = false;
    Record().handlers[top] = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
        // This is checked inside the parent's own WM_DESTROY, where the child must still be a live
        // window under top.
        if (message == WM_DESTROY) childAlive = IsWindow(child) && GetParent(child) == top;
        return false;
    };
    DestroyWindow(top);
    EXPECT_TRUE(childAlive);
}

// Every call on a destroyed handle fails with FALSE, 0 or null. GetWindowTextA still empties the
// buffer, turning "x" into "". None of them may deliver a message to the handle.
TEST_F(WindowTree, StaleHandleCallsFailAndReachNoProcedure) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND stale = MakeChild(top, 0, 0, 10, 10, 5);
    DestroyWindow(stale);
    Record().Clear();

    RECT r{1, 2, 3, 4};
    POINT p{0, 0};
    char text[8] = "x";
    PAINTSTRUCT ps{};
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_FALSE(IsWindowVisible(stale));
    EXPECT_FALSE(ShowWindow(stale, SW_SHOW));
    EXPECT_FALSE(MoveWindow(stale, 0, 0, 5, 5, TRUE));
    EXPECT_FALSE(SetWindowPos(stale, HWND_TOP, 0, 0, 5, 5, 0));
    EXPECT_FALSE(UpdateWindow(stale));
    EXPECT_FALSE(InvalidateRect(stale, nullptr, TRUE));
    EXPECT_FALSE(GetWindowRect(stale, &r));
    EXPECT_FALSE(GetClientRect(stale, &r));
    EXPECT_FALSE(ClientToScreen(stale, &p));
    EXPECT_FALSE(SetWindowTextA(stale, "new"));
    EXPECT_EQ(GetWindowTextA(stale, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(GetParent(stale), nullptr);
    EXPECT_EQ(GetDlgCtrlID(stale), 0);
    EXPECT_FALSE(DestroyWindow(stale));
    EXPECT_FALSE(EnableWindow(stale, FALSE));
    EXPECT_EQ(SetFocus(stale), nullptr);
    EXPECT_EQ(SetTimer(stale, 1, 100, nullptr), 0u);
    EXPECT_FALSE(PostMessageA(stale, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(stale, WM_USER, 0, 0), 0);
    EXPECT_EQ(BeginPaint(stale, &ps), nullptr);
    EXPECT_EQ(GetDC(stale), nullptr);
    headless::RunUntilIdle();
    // The log may hold other windows' messages, but none for the stale handle.
    EXPECT_TRUE(Record().log.empty() || Record().MessagesOf(stale).empty());

    // A handle is never given out again.
    for (int i = 0; i < 50; ++i) EXPECT_NE(MakeChild(top, 0, 0, 1, 1), stale);
}

// Messages posted to the child are dropped when it is destroyed, while top's posted message is
// still delivered once.
TEST_F(WindowTree, MessagesPostedToAWindowDestroyedMeanwhileAreDropped) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 10, 10);
    PostMessageA(child, WM_USER + 1, 0, 0);
    PostMessageA(top, WM_USER + 2, 0, 0);
    DestroyWindow(child);
    Record().Clear();
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().Only(WM_USER + 1).empty());
    EXPECT_EQ(Record().Only(WM_USER + 2).size(), 1u);
}

// RegisterClassExA returns 0 for a name already taken in any case and for a null procedure.
// CreateWindowExA fails for an unknown class and for WS_CHILD without a parent. Lookup ignores
// case, so "fresh" finds the class, and GetClassNameA returns the registered spelling "Fresh" and
// its length 5.
TEST_F(WindowTree, ClassRegistration) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProcedure;
    wc.lpszClassName = "Top";
    EXPECT_EQ(RegisterClassExA(&wc), 0) << "a taken name";
    wc.lpszClassName = "TOP";
    EXPECT_EQ(RegisterClassExA(&wc), 0) << "names ignore case";
    wc.lpszClassName = "Fresh";
    wc.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassExA(&wc), 0) << "no procedure";
    wc.lpfnWndProc = RecordingProcedure;
    EXPECT_NE(RegisterClassExA(&wc), 0);

    EXPECT_EQ(CreateWindowExA(0, "No Such Class", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, instance,
                              nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExA(0, "Fresh", "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr), nullptr)
        << "a child needs a parent";
    HWND w = CreateWindowExA(0, "fresh", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
    ASSERT_NE(w, nullptr);
    char name[16];
    EXPECT_EQ(GetClassNameA(w, name, sizeof name), 5);
    EXPECT_STREQ(name, "Fresh");
}

// headless::Start(nullptr) resets the backend. The old window is gone, the tick count is 0, and
// "Top" can be registered again. The timer set before never fires, even after 1000 ticks against
// its 100 ms interval.
TEST_F(WindowTree, RestartForgetsWindowsClassesTimersAndTheClock) {
    HWND before = MakeTop(0, 0, 100, 100);
    SetTimer(before, 1, 100, nullptr);
    headless::AdvanceTicks(5000);
    headless::Start(nullptr);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_EQ(GetTickCount(), 0u);
    EXPECT_TRUE(headless::TopLevelWindows().empty());
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProcedure;
    wc.lpszClassName = "Top";
    EXPECT_NE(RegisterClassExA(&wc), 0) << "the restart should drop the test's own classes";
    HWND after = MakeTop(0, 0, 100, 100);
    EXPECT_NE(after, before);
    Record().Clear();
    headless::AdvanceTicks(1000);
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().Only(WM_TIMER).empty());
}

TEST_F(WindowTree, TextAndRectangles) {
    HWND top = MakeTop(100, 50, 300, 200, nullptr, "Title");
    char text[32];
    // A buffer of 4 takes 3 characters and the terminating zero, and 3 is returned. The full
    // length stays 5.
    EXPECT_EQ(GetWindowTextA(top, text, 4), 3);
    EXPECT_STREQ(text, "Tit");
    EXPECT_EQ(GetWindowTextLengthA(top), 5);
    SetWindowTextA(top, "Other");
    EXPECT_EQ(headless::FindWindowByTitle("Other"), top);

    HWND child = MakeChild(top, 10, 20, 50, 30);
    HWND grandchild = MakeChild(child, 5, 6, 7, 8);
    RECT r;
    GetWindowRect(grandchild, &r);
    // Offsets add down the tree: 100 + 10 + 5 = 115, 50 + 20 + 6 = 76. The client point (1, 1) is
    // therefore (116, 77) on the screen, and (6, 7) relative to the child at (110, 70).
    EXPECT_EQ(r.left, 100 + 10 + 5);
    EXPECT_EQ(r.top, 50 + 20 + 6);
    EXPECT_EQ(r.right - r.left, 7);
    GetClientRect(grandchild, &r);
    EXPECT_EQ(r.right, 7);
    EXPECT_EQ(r.bottom, 8);
    POINT p{1, 1};
    ClientToScreen(grandchild, &p);
    EXPECT_EQ(p.x, 116);
    EXPECT_EQ(p.y, 77);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 7);

    RECT screen;
    GetWindowRect(GetDesktopWindow(), &screen);
    // Without options the screen is 1280 × 1024.
    EXPECT_EQ(screen.right, 1280);
    EXPECT_EQ(screen.bottom, 1024);
}

TEST_F(WindowTree, MoveSendsSizeOnlyWhenTheSizeChanges) {
    HWND top = MakeTop(0, 0, 300, 200);
    HWND child = MakeChild(top, 0, 0, 50, 50);
    Record().Clear();
    // A move that keeps the size must send the child no WM_SIZE.
    MoveWindow(child, 10, 10, 50, 50, TRUE);
    EXPECT_TRUE(Record().MessagesOf(child, {WM_SIZE}).empty());
    MoveWindow(child, 10, 10, 60, 50, TRUE);
    // The whole log is filtered, so there is exactly one WM_SIZE, for the child, and none for top.
    auto sizes = Record().Only(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(60, 50));
    // SWP_NOMOVE ignores 99, 99, so the left edge stays 10 while the width becomes 70.
    SetWindowPos(child, HWND_TOP, 99, 99, 70, 20, SWP_NOMOVE);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right - r.left, 70);
}

TEST_F(WindowTree, WindowLongsAndSiblings) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND a = MakeChild(top, 0, 0, 10, 10, 1);
    HWND b = MakeChild(top, 0, 0, 10, 10, 2);
    // Siblings follow creation order: a first, then b, and nothing after b. IsChild is false
    // between siblings.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_TRUE(IsChild(top, b));
    EXPECT_FALSE(IsChild(a, b));
    SetWindowLongPtrA(b, GWLP_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtrA(b, GWLP_USERDATA), 1234);
    // GWLP_ID returns the id passed to MakeChild, and the style holds WS_CHILD.
    EXPECT_EQ(GetWindowLongPtrA(b, GWLP_ID), 2);
    EXPECT_NE(GetWindowLongPtrA(b, GWL_STYLE) & WS_CHILD, 0);
}

// Closing: every way a user closes a window ends in WM_CLOSE, whose default
// handling destroys the window.
struct CloseCase {
    const char* name;
    // act receives the top window and its child, which holds the focus.
    std::function<void(HWND top, HWND child)> act;
};
// Named in test listings and failures by its name, not as a dump of its bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class Closing : public CoreTest, public ::testing::WithParamInterface<CloseCase> {};

// The focus is on the child, so an Alt+F4 typed there must still close top. The single WM_CLOSE
// goes to top, and its default handling destroys it.
TEST_P(Closing, EndsInCloseAndDestroy) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 10, 10);
    SetFocus(child);
    Record().Clear();
    GetParam().act(top, child);
    headless::RunUntilIdle();
    auto closes = Record().Only(WM_CLOSE);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].hwnd, top);
    EXPECT_FALSE(IsWindow(top));
}

INSTANTIATE_TEST_SUITE_P(
    AllWays, Closing,
    ::testing::Values(CloseCase{"CloseBox", [](HWND top, HWND) { headless::CloseBox(top); }},
                      CloseCase{"AltF4", [](HWND, HWND) { headless::Key(VK_F4, FALT); }},
                      CloseCase{"SystemCommand",
                                [](HWND top, HWND) { SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                      CloseCase{"DesktopQuitRequest", [](HWND, HWND) { headless::QuitRequest(); }}),
    [](const ::testing::TestParamInfo<CloseCase>& tested) { return std::string(tested.param.name); });

// The first window is destroyed before the request, so the request goes to the oldest window still
// open, second, and third stays.
TEST_F(WindowTree, QuitRequestGoesToTheFirstWindowStillOpen) {
    HWND first = MakeTop(0, 0, 100, 100, nullptr, "first");
    HWND second = MakeTop(0, 0, 100, 100, nullptr, "second");
    DestroyWindow(first);
    HWND third = MakeTop(0, 0, 100, 100, nullptr, "third");
    headless::QuitRequest();
    headless::RunUntilIdle();
    EXPECT_FALSE(IsWindow(second));
    EXPECT_TRUE(IsWindow(third));
}

TEST_F(WindowTree, DestroyingAnOwnerDestroysWhatItOwns) {
    HWND owner = MakeTop(0, 0, 100, 100);
    // The last argument makes owner its owner. GetParent reports the owner, and destroying the
    // owner takes the owned window with it.
    HWND owned = MakeTop(10, 10, 50, 50, nullptr, "owned", owner);
    EXPECT_EQ(GetParent(owned), owner);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
}

}  // namespace

namespace {

// A screen of 400 x 300: windows the program places are kept on it.
class SmallScreen : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        headless::Options options;
        options.screenWidth = 400;
        options.screenHeight = 300;
        // The options must be set before Start, which restarts the backend. The classes are
        // registered after it because a restart drops them.
        instance = headless::Start(nullptr, options);
        coretest::RegisterRecordingClass("Top", (HBRUSH)(COLOR_WINDOW + 1));
        coretest::RegisterRecordingClass("Child", CreateSolidBrush(RGB(0, 0, 255)));
    }
    // The window's screen rectangle, or an empty one if GetWindowRect fails.
    static RECT Place(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }
};

struct Placing {
    const char* label;
    RECT asked;  // left, top, right, bottom
    RECT got;
};

// A window that overshoots is moved back by the overshoot: 350..450 shifts 50 left to 300..400.
// One wider than the screen (500) gets left 0 and sticks out on the right. One taller (400) gets
// top 0, so its caption stays visible. The size never changes.
TEST_F(SmallScreen, TopLevelWindowsArePlacedOnTheScreen) {
    const Placing cases[] = {
        {"inside stays", {10, 20, 110, 120}, {10, 20, 110, 120}},
        {"past the right edge moves left", {350, 20, 450, 120}, {300, 20, 400, 120}},
        {"past the bottom moves up", {10, 250, 110, 350}, {10, 200, 110, 300}},
        {"above and left of the screen moves in", {-30, -10, 70, 90}, {0, 0, 100, 100}},
        {"wider than the screen keeps its left edge on it", {100, 10, 600, 110}, {0, 10, 500, 110}},
        {"taller than the screen keeps its caption on it", {10, 50, 110, 450}, {10, 0, 110, 400}},
    };
    HWND top = MakeTop(0, 0, 10, 10);
    for (const Placing& c : cases) {
        // The same window is reused for every row. Each call gives an absolute position, so
        // earlier rows do not affect later ones.
        SetWindowPos(top, nullptr, c.asked.left, c.asked.top, c.asked.right - c.asked.left,
                     c.asked.bottom - c.asked.top, SWP_NOZORDER);
        RECT r = Place(top);
        EXPECT_EQ(r.left, c.got.left) << c.label;
        EXPECT_EQ(r.top, c.got.top) << c.label;
        EXPECT_EQ(r.right - r.left, c.got.right - c.got.left) << c.label << ": the size is kept";
        EXPECT_EQ(r.bottom - r.top, c.got.bottom - c.got.top) << c.label << ": the size is kept";
    }
}

TEST_F(SmallScreen, AWindowGrowingPastTheEdgeAndOneShownOffTheScreenComeBack) {
    HWND top = MakeTop(300, 200, 80, 80);
    // At (300, 200), a size of 200 × 150 would reach (500, 350). It is pulled back to end at the
    // screen's 400 × 300.
    SetWindowPos(top, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);  // the layout grows it
    EXPECT_EQ(Place(top).right, 400);
    EXPECT_EQ(Place(top).bottom, 300);

    HWND hidden = CreateWindowExA(0, "Top", "later", WS_OVERLAPPED, 380, 290, 60, 40, nullptr, nullptr, instance,
                                  nullptr);
    // The window at 380, 290 of 60 × 40 ends at (340, 260) once shown: 400 - 60 and 300 - 40.
    ShowWindow(hidden, SW_SHOW);
    EXPECT_EQ(Place(hidden).left, 340);
    EXPECT_EQ(Place(hidden).top, 260);

    // The child reaches past top's width of 200, yet keeps its place at 150 and its client width
    // of 100. Only top-level windows are moved onto the screen.
    HWND child = MakeChild(top, 150, 100, 100, 100);
    RECT inParent{};
    GetClientRect(child, &inParent);
    EXPECT_EQ(inParent.right, 100) << "children are clipped by their parent, not moved";
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    EXPECT_EQ(origin.x - Place(top).left, 150);
}

}  // namespace
