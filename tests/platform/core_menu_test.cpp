// Menus: the data behind an HMENU, the bar in the window's frame, and choosing
// an item with the mouse or the keyboard.
#include "core_fixture.h"
#include "platform/core/core.h"

using namespace coretest;

namespace {

// Each item gives text, command id, submenu and submenu item count. Null text with id 0 is a
// separator, and '&' marks the mnemonic the key tests use, such as Alt+F for File and Z for Zoom.
const MenuTemplateItem kFileItems[] = {
    {"&New\tF2", 100, nullptr, 0},
    {nullptr, 0, nullptr, 0},
    {"&Open", 101, nullptr, 0},
    {"E&xit", 102, nullptr, 0},
};
const MenuTemplateItem kViewItems[] = {
    {"&Grid", 110, nullptr, 0},
    {"&Zoom\tCtrl+Z", 111, nullptr, 0},
};
const MenuTemplateItem kHelpItems[] = {
    {"&About", 120, nullptr, 0},
};
// Bar entries have id 0 and a submenu; queried by position they report id -1 and MF_POPUP.
const MenuTemplateItem kBar[] = {
    {"&File", 0, kFileItems, 4},
    {"&View", 0, kViewItems, 2},
    {"&Help", 0, kHelpItems, 1},
};
const MenuTemplate kMenu = {kBar, 3};
// The menu is registered only under integer resource id 5; LoadMenuA with id 6 must return null.
const ResourceEntry kEntries[] = {{ResourceEntry::Menu, MAKEINTRESOURCEA(5), &kMenu}};
const ResourceTable kResources = {kEntries, 1};

class Menus : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // headless::Start is called again, now with kResources, so LoadMenuA can find menu 5; Top
        // and Child are registered again before the window below is made.
        instance = headless::Start(&kResources);
        RegisterRecordingClass("Top", (HBRUSH)(COLOR_WINDOW + 1));
        RegisterRecordingClass("Child", CreateSolidBrush(RGB(0, 0, 255)));
        menu = LoadMenuA(instance, MAKEINTRESOURCEA(5));
        ASSERT_NE(menu, nullptr);
        // A 300 x 200 top-level window at 100, 100 whose menu bar sits in the frame above its
        // client area.
        window = MakeTop(100, 100, 300, 200, menu);
        headless::RunUntilIdle();
        Record().Clear();
    }

    // Every WM_COMMAND must go to `window` with notification 0 and lParam 0; returns just the ids,
    // in arrival order.
    std::vector<WORD> Commands() {
        std::vector<WORD> ids;
        for (const Received& r : Record().Only(WM_COMMAND)) {
            EXPECT_EQ(r.hwnd, window);
            EXPECT_EQ(HIWORD(r.wParam), 0) << "menu choices carry notification 0";
            EXPECT_EQ(r.lParam, 0);
            ids.push_back(LOWORD(r.wParam));
        }
        return ids;
    }

    // The open popup, if any.
    HWND Popup() {
        // Popups are top-level windows of class "#menu"; the first visible one found is returned,
        // and a hidden one counts as none.
        for (HWND hwnd : headless::TopLevelWindows()) {
            char name[16];
            GetClassNameA(hwnd, name, sizeof name);
            if (std::string(name) == "#menu" && IsWindowVisible(hwnd)) return hwnd;
        }
        return nullptr;
    }

    // The bar's height is the outer height less the client height, e.g. 200 - 181 = 19 for a
    // 19-pixel bar; the rectangle starts at 0, 0 in window coordinates.
    RECT BarRect() {
        RECT outer, client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        return RECT{0, 0, outer.right - outer.left, (outer.bottom - outer.top) - client.bottom};
    }

    // Clicks a point of the menu bar, given in window coordinates (frame included).
    void ClickBar(int x, int y) {
        RECT bar = BarRect();
        // Click takes client coordinates and the bar lies above the client area, so with a
        // 19-pixel bar the point 5, 5 becomes 5, -14.
        headless::Click(window, x, y - bar.bottom);
    }

    HMENU menu = nullptr;
    HWND window = nullptr;
};

TEST_F(Menus, LoadedMenusAnswerQueriesByPositionAndById) {
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    // Position 0 of the bar is the File popup, so it has no id and reports -1 as a UINT; position
    // 9 of File is out of range and reports -1 too.
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1)) << "a popup has no id";
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(GetMenuItemID(file, 1), 0u) << "a separator";
    EXPECT_EQ(GetMenuItemID(file, 9), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(file, 0), nullptr);
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION) & MF_POPUP, static_cast<UINT>(MF_POPUP));
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));

    char text[32];
    // 12 is the length of "&Zoom\tCtrl+Z" without the terminator: the text comes back as stored,
    // ampersand and tab included.
    EXPECT_EQ(GetMenuStringA(menu, 111, text, sizeof text, MF_BYCOMMAND), 12);
    EXPECT_STREQ(text, "&Zoom\tCtrl+Z");
    // A 4-byte buffer holds three characters and the terminator, so "&Help" is cut to "&He" and 3
    // is returned.
    EXPECT_EQ(GetMenuStringA(menu, 2, text, 4, MF_BYPOSITION), 3);
    EXPECT_STREQ(text, "&He");

    EXPECT_EQ(GetMenuState(menu, 110, MF_BYCOMMAND), static_cast<UINT>(MF_UNCHECKED));
    // CheckMenuItem returns the previous check state; for an unknown id both it and GetMenuState
    // return -1.
    EXPECT_EQ(CheckMenuItem(menu, 110, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(menu, 110, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 110, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(LoadMenuA(instance, MAKEINTRESOURCEA(6)), nullptr);
    EXPECT_EQ(GetMenu(window), menu);
}

TEST_F(Menus, TheBarBelongsToTheFrame) {
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ(outer.right - outer.left, 300);
    EXPECT_EQ(outer.bottom - outer.top, 200);
    // The outer size stays 300 x 200 while the bar takes its height from the client area; either
    // 19 or 20 pixels is accepted.
    int bar = 200 - client.bottom;
    EXPECT_GE(bar, 19);
    EXPECT_LE(bar, 20);
    EXPECT_EQ(client.right, 300);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, 100);
    // On screen, the client origin sits just below the bar.
    EXPECT_EQ(origin.y, 100 + bar);

    // The bar is button-face grey with dark text, the client area below it white.
    EXPECT_EQ(headless::Pixel(window, 1, -1), RGB(212, 208, 200));
    EXPECT_EQ(headless::Pixel(window, 0, 0), RGB(255, 255, 255));
    // Counts pixels with low red and green in the bar's first 40 columns, y from -bar to -1 in
    // client coordinates; more than 10 stands for the first item's text.
    int dark = 0;
    for (int y = -bar; y < 0; ++y) {
        for (int x = 0; x < 40; ++x) {
            COLORREF c = headless::Pixel(window, x, y);
            if (GetRValue(c) < 100 && GetGValue(c) < 100) ++dark;
        }
    }
    EXPECT_GT(dark, 10) << "the first item's text";
}

TEST_F(Menus, ANarrowWindowWrapsTheBarAndItsClientAreaShrinks) {
    RECT client;
    GetClientRect(window, &client);
    int oneLine = 200 - client.bottom;
    Record().Clear();
    // At 60 pixels wide the bar is expected to take at least two lines, shrinking the client area
    // by as much.
    MoveWindow(window, 100, 100, 60, 200, TRUE);
    GetClientRect(window, &client);
    EXPECT_GE(200 - client.bottom, 2 * oneLine);
    auto sizes = Record().Only(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    // The last WM_SIZE must carry the final client height in its high word.
    EXPECT_EQ(HIWORD(sizes.back().lParam), client.bottom);

    // Without a menu, the whole 200 pixels go back to the client area.
    SetMenu(window, nullptr);
    GetClientRect(window, &client);
    EXPECT_EQ(client.bottom, 200);
}

TEST_F(Menus, AClickOnABarItemOpensItsPopupBelowIt) {
    // Bar point 5, 5 lies on File, the first title.
    ClickBar(5, 5);
    headless::RunUntilIdle();
    HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    RECT pr;
    GetWindowRect(popup, &pr);
    // The popup opens at the bar item's bottom-left: the window's left edge at 100 and the bar's
    // bottom at 100 plus its height.
    EXPECT_EQ(pr.left, 100);
    EXPECT_EQ(pr.top, 100 + BarRect().bottom);
    // More than 4 * 8 pixels tall for the File popup's four entries.
    EXPECT_GT(pr.bottom - pr.top, 4 * 8);
    EXPECT_EQ(GetActiveWindow(), window) << "the popup does not take activation";
    EXPECT_TRUE(Record().Only(WM_LBUTTONDOWN).empty()) << "the bar is frame, not client";
}

TEST_F(Menus, PointingHighlightsAndAClickChooses) {
    ClickBar(5, 5);
    headless::RunUntilIdle();
    HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    // Find the rows of the items by hovering down the popup.
    RECT pr;
    GetWindowRect(popup, &pr);
    int openY = -1;
    for (int y = 0; y < pr.bottom - pr.top; ++y) {
        headless::MouseMove(popup, 30, y);
        headless::RunUntilIdle();
        if (headless::Pixel(popup, 8, y) == GetSysColor(COLOR_HIGHLIGHT)) {
            if (openY < 0 && y > 25) openY = y;  // the first highlighted row below New and the separator
        }
    }
    ASSERT_GT(openY, 0);
    // Two pixels into the row found above keeps the point inside Open's row; the click must choose
    // 101 and destroy the popup.
    headless::MouseMove(popup, 30, openY + 2);
    headless::Click(popup, 30, openY + 2);
    headless::RunUntilIdle();
    EXPECT_EQ(Commands(), (std::vector<WORD>{101}));
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(Menus, PressOnTheBarDragIntoThePopupAndReleaseChooses) {
    // The desktop reports a drag to the window the press began in, so the
    // release arrives in the bar's window, over the popup.
    RECT bar = BarRect();
    // A press without a release: the popup opens while the button is still held.
    headless::MouseDown(window, 5, 5 - bar.bottom);
    headless::RunUntilIdle();
    ASSERT_NE(Popup(), nullptr);
    // 3 + 17 + 8 + 5 = 33 pixels below the popup's top, which the test takes as inside the third
    // row.
    int intoOpen = 3 + 17 + 8 + 5;  // the popup's third row, below New and the separator
    core::RawInput release(core::RawInput::MouseUp);
    release.top = window;
    release.at = POINT{30, bar.bottom + intoOpen};
    // Queued directly so the release is reported to `window` at y = bar.bottom + 33; as the
    // popup's top lies at the bar's bottom, that is 33 pixels into the popup when `at` counts from
    // the window's top edge.
    core::QueueInput(std::move(release));
    headless::RunUntilIdle();
    EXPECT_EQ(Commands(), (std::vector<WORD>{101}));
}

TEST_F(Menus, ASeparatorCannotBeChosen) {
    ClickBar(5, 5);
    headless::RunUntilIdle();
    HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    // 3 + 17 + 4 = 24 pixels down lies on the separator; the click must neither choose anything
    // nor close the popup.
    headless::Click(popup, 30, 3 + 17 + 4);  // the middle of the separator below the first item
    headless::RunUntilIdle();
    EXPECT_TRUE(Commands().empty());
    EXPECT_NE(Popup(), nullptr);
}

TEST_F(Menus, ClickingTheOpenItemAgainOrElsewhereCloses) {
    ClickBar(5, 5);
    headless::RunUntilIdle();
    ASSERT_NE(Popup(), nullptr);
    // A second click on the open title closes the popup instead of reopening it.
    ClickBar(5, 5);
    headless::RunUntilIdle();
    EXPECT_EQ(Popup(), nullptr);

    ClickBar(5, 5);
    headless::RunUntilIdle();
    ASSERT_NE(Popup(), nullptr);
    // This press closes the popup and is spent; only the next press at the same point reaches the
    // window.
    headless::Click(window, 150, 150);
    headless::RunUntilIdle();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(Record().Only(WM_LBUTTONDOWN).empty()) << "the press that closes the menu is spent";
    headless::Click(window, 150, 150);
    headless::RunUntilIdle();
    EXPECT_EQ(Record().Only(WM_LBUTTONDOWN).size(), 1u);
}

// Escape from the popup leaves the bar highlighted. A click on the window then
// ends menu mode and is spent: a click meant to leave the menu must not act on
// what lies under it (on the game's board it would clear a cell). The keys
// after it go to the window again.
TEST_F(Menus, AClickOnTheWindowEndsMenuModeAndIsSpent) {
    headless::Key('F', FALT);
    headless::RunUntilIdle();
    ASSERT_NE(Popup(), nullptr);
    headless::Key(VK_ESCAPE);
    headless::RunUntilIdle();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(headless::PointerCaptured()) << "menu mode hears the pointer wherever it is";
    Record().Clear();
    headless::Click(window, 150, 150);
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().Only(WM_LBUTTONDOWN).empty());
    EXPECT_FALSE(headless::PointerCaptured());
    // If menu mode had survived the click, Down would open the File popup; instead it must reach
    // the window as a plain key.
    headless::Key(VK_DOWN);
    headless::RunUntilIdle();
    EXPECT_EQ(Popup(), nullptr) << "Down would open the popup in menu mode";
    EXPECT_EQ(Record().Only(WM_KEYDOWN).size(), 1u);
}

// A click outside the popup on another window of ours closes the menu too.
TEST_F(Menus, AClickOnAnotherWindowOfOursClosesThePopup) {
    HWND other = MakeTop(500, 100, 100, 100, nullptr, "other");
    // Creating other made it active, so the menu's window is activated again for Alt+F to reach
    // its bar.
    SetActiveWindow(window);
    headless::Key('F', FALT);
    headless::RunUntilIdle();
    ASSERT_NE(Popup(), nullptr);
    Record().Clear();
    // A press on another of our windows must end the menu, be spent there, and release the
    // pointer.
    headless::Click(other, 10, 10);
    headless::RunUntilIdle();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(Record().Only(WM_LBUTTONDOWN).empty());
    EXPECT_FALSE(headless::PointerCaptured());
}

TEST_F(Menus, MovingAlongTheBarWithAPopupOpenSwitchesPopups) {
    ClickBar(5, 5);
    headless::RunUntilIdle();
    HWND first = Popup();
    ASSERT_NE(first, nullptr);
    int x = 0;
    RECT bar = BarRect();
    // Move right along the bar until another popup replaces the first.
    for (x = 5; x < 200 && Popup() == first; x += 5) {
        headless::MouseMove(window, x, 5 - bar.bottom);
        headless::RunUntilIdle();
    }
    HWND second = Popup();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    RECT pr;
    GetWindowRect(second, &pr);
    // The new popup opens right of the window's left edge, under a later title.
    EXPECT_GT(pr.left, 100);
}

TEST_F(Menus, CheckMarksShowInThePopup) {
    // Opens View with Alt+V, counts highlight-text pixels in the 17-pixel square at 3, 3 of the
    // highlighted first row, then closes with two Escapes: the first steps back to the bar, the
    // second leaves it.
    auto inkInCheckColumn = [&] {
        headless::Key('V', FALT);
        headless::RunUntilIdle();
        HWND popup = Popup();
        EXPECT_NE(popup, nullptr);
        int ink = 0;
        for (int y = 3; y < 3 + 17; ++y) {
            for (int x = 3; x < 3 + 17; ++x) {
                if (headless::Pixel(popup, x, y) == GetSysColor(COLOR_HIGHLIGHTTEXT)) ++ink;
            }
        }
        headless::Key(VK_ESCAPE);
        headless::Key(VK_ESCAPE);
        headless::RunUntilIdle();
        return ink;
    };
    // Grid (110) starts unchecked, so no ink is expected in its check column.
    EXPECT_EQ(inkInCheckColumn(), 0);
    CheckMenuItem(menu, 110, MF_BYCOMMAND | MF_CHECKED);
    EXPECT_GE(inkInCheckColumn(), 15) << "a check mark in the highlighted first item";
}

// Keyboard use of the bar: each sequence of keys and the command it chooses
// (0: none), and whether a plain key afterwards reaches the window again.
struct KeyStroke {
    // mods takes the flags headless::Key accepts, such as FALT; 0 for none.
    WORD vk;
    BYTE mods;
};
struct KeyCase {
    const char* name;
    std::vector<KeyStroke> keys;
    WORD command;
};
// Named in test listings and failures by its name, not as a dump of its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Built on the Menus fixture, so each key sequence starts with a fresh window and a closed menu.
class MenuKeys : public Menus, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeys, ChooseTheExpectedCommand) {
    for (const KeyStroke& k : GetParam().keys) headless::Key(k.vk, k.mods);
    headless::RunUntilIdle();
    std::vector<WORD> expected;
    if (GetParam().command != 0) expected.push_back(GetParam().command);
    EXPECT_EQ(Commands(), expected);
    EXPECT_EQ(Popup(), nullptr);
    // With the menu closed the keyboard belongs to the window again.
    Record().Clear();
    headless::Key('K');
    headless::RunUntilIdle();
    EXPECT_EQ(Record().MessagesOf(window, {WM_KEYDOWN}).size(), 1u);
}

// E.g. Alt, Right, Down, Enter moves from File to View, opens it on Grid and chooses 110; after
// Alt+F, Down, Down skips the separator via Open to Exit (102); Up from New wraps to Exit; Left
// from File wraps to Help, whose only item is About (120); F10, Enter, Enter opens File on New and
// chooses 100.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MenuKeys,
    ::testing::Values(
        KeyCase{"AltDownEnter", {{VK_MENU, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, 100},
        KeyCase{"AltRightDownEnter", {{VK_MENU, 0}, {VK_RIGHT, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, 110},
        KeyCase{"F10RightRightDownEnter", {{VK_F10, 0}, {VK_RIGHT, 0}, {VK_RIGHT, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}},
                120},
        KeyCase{"AltMnemonicThenItemMnemonic", {{'V', FALT}, {'Z', 0}}, 111},
        KeyCase{"MnemonicWhileBarActive", {{VK_MENU, 0}, {'H', 0}, {VK_RETURN, 0}}, 120},
        KeyCase{"DownSkipsTheSeparator", {{'F', FALT}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, 102},
        KeyCase{"UpWrapsToTheLastItem", {{'F', FALT}, {VK_UP, 0}, {VK_RETURN, 0}}, 102},
        KeyCase{"LeftWrapsAlongTheBar", {{'F', FALT}, {VK_LEFT, 0}, {VK_RETURN, 0}}, 120},
        KeyCase{"EscapeStepsBackToTheBar", {{'F', FALT}, {VK_ESCAPE, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, 100},
        KeyCase{"TwoEscapesClose", {{'F', FALT}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}}, 0},
        KeyCase{"AltAgainCloses", {{VK_MENU, 0}, {VK_MENU, 0}}, 0},
        KeyCase{"F10AgainCloses", {{VK_F10, 0}, {VK_F10, 0}}, 0},
        KeyCase{"UnknownMnemonicOpensNothing", {{'Q', FALT}}, 0},
        KeyCase{"EnterOnTheBarOpensThenChooses", {{VK_F10, 0}, {VK_RETURN, 0}, {VK_RETURN, 0}}, 100}),
    [](const ::testing::TestParamInfo<KeyCase>& tested) { return std::string(tested.param.name); });

TEST_F(Menus, KeysGoToTheMenuNotTheWindowWhileItIsOpen) {
    headless::Key(VK_MENU);
    headless::RunUntilIdle();
    Record().Clear();
    headless::Key(VK_DOWN);
    headless::RunUntilIdle();
    // While the bar is active, Down opens the popup and no key message reaches the window.
    EXPECT_TRUE(Record().MessagesOf(window, {WM_KEYDOWN, WM_KEYUP}).empty());
    EXPECT_NE(Popup(), nullptr);
}

TEST_F(Menus, ReleasingTheAltOfAMnemonicLeavesThePopupOpen) {
    headless::KeyDown(VK_MENU);
    headless::Key('F', FALT);
    headless::KeyDown(VK_MENU, FALT);  // the desktop restating the held Alt after a change of focus
    // The Alt release after the mnemonic and the restated Alt is no tap, so the popup stays open
    // and Enter then chooses New, its first item.
    headless::KeyUp(VK_MENU);
    headless::RunUntilIdle();
    EXPECT_NE(Popup(), nullptr);
    headless::Key(VK_RETURN);
    headless::RunUntilIdle();
    EXPECT_EQ(Commands(), (std::vector<WORD>{100}));
}

TEST_F(Menus, DestroyingTheWindowClosesItsMenu) {
    headless::Key('F', FALT);
    headless::RunUntilIdle();
    HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    // Destroying the window destroys its popup synchronously; the Enter that follows must find no
    // menu to act on.
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(popup));
    headless::Key(VK_RETURN);
    EXPECT_NO_THROW(headless::RunUntilIdle());
}

TEST_F(Menus, AnotherWindowTakingActivationOrDisablingTheOwnerClosesTheMenu) {
    headless::Key('F', FALT);
    headless::RunUntilIdle();
    ASSERT_NE(Popup(), nullptr);
    // An owned window taking activation closes the menu at once, before any queue run, and the
    // Enter that follows chooses nothing.
    MakeTop(500, 500, 50, 50, nullptr, "dialog", window);
    EXPECT_EQ(Popup(), nullptr);
    Record().Clear();
    headless::Key(VK_RETURN);
    headless::RunUntilIdle();
    EXPECT_TRUE(Commands().empty());

    SetActiveWindow(window);
    headless::Key('F', FALT);
    headless::RunUntilIdle();
    ASSERT_NE(Popup(), nullptr);
    // Disabling the menu's window also closes the popup synchronously.
    EnableWindow(window, FALSE);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(Menus, ADisabledWindowsMenuDoesNotOpen) {
    // Once the window is disabled, neither a bar click nor Alt+F may open its menu.
    EnableWindow(window, FALSE);
    ClickBar(5, 5);
    headless::Key('F', FALT);
    headless::RunUntilIdle();
    EXPECT_EQ(Popup(), nullptr);
}

}  // namespace
