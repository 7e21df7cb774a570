// Start-up: the settings file read before the first window, the menu's check
// marks, the first game of the saved level with its counter and clock.
#include "tests/game/fixture.h"

#include "puzzle/board.h"
#include "records/settings.h"
#include "resources/resources.h"
#include "ui/graphics.h"
#include "ui/procedures.h"
#include "ui/shell.h"
#include "ui/windows.h"

using StartUp = GameTest;

TEST_F(StartUp, WithoutSettingsFileStartsBeginnerWithNoOptionChecked) {
    start();
    EXPECT_EQ(level, 0);
    EXPECT_EQ(tbest, 999);
    EXPECT_TRUE(menuchecked(CMD_BEGINNER));
    EXPECT_FALSE(menuchecked(CMD_INTERMEDIATE));
    EXPECT_FALSE(menuchecked(CMD_EXPERT));
    // The streamed option value names which menu item was wrongly checked when one of the three
    // fails.
    for (int option : {CMD_MARKS, CMD_SWAPBUTTONS, CMD_EXACTTIME}) EXPECT_FALSE(menuchecked(option)) << option;

    EXPECT_EQ(xblocks, 6);
    EXPECT_EQ(yblocks, 6);
    EXPECT_EQ(blocksize, 19);
    EXPECT_TRUE(playing);
    EXPECT_EQ(minesleft, 27);
    EXPECT_EQ(disptime, 0u);
    EXPECT_TRUE(showsdigits(mineswnd, 27));
    EXPECT_TRUE(showsdigits(timerwnd, 0));
    // At the start of a game, the new-game button shows the first picture in facepic.
    EXPECT_EQ(currentface(), facepic[0]);

    // The main window is looked up by its caption, so this also checks the title and that mainwnd
    // is the window actually made.
    HWND main = headless::FindWindowByTitle("Pixelsifter");
    EXPECT_EQ(main, mainwnd);
    EXPECT_TRUE(IsWindowVisible(mainwnd));
    EXPECT_EQ(GetMenu(mainwnd), menu);
}

// A stored level outside 0 to 2 is taken as Beginner.
class StoredLevel : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoredLevel, OutsideTheLevelsStartsBeginner) {
    // The second line's first number is the stored level, and the rest of that line is the same in
    // every instance, so only the level varies.
    writefile("Pixelsifter.ini", "Pixelsifter 14\r\n" + std::to_string(GetParam()) + " 0 1 0 10 5 20 0\r\n");
    start();
    EXPECT_EQ(level, 0);
    EXPECT_TRUE(menuchecked(CMD_BEGINNER));
    EXPECT_FALSE(menuchecked(CMD_INTERMEDIATE));
    EXPECT_FALSE(menuchecked(CMD_EXPERT));
    EXPECT_EQ(xblocks, 6);
    EXPECT_EQ(minesleft, 27);
}

// Three values above the highest level and one below the lowest; each must fall back to Beginner's
// 6 by 6 board and its counter of 27.
INSTANTIATE_TEST_SUITE_P(Levels, StoredLevel, ::testing::Values(3, 4, 5, -1));

TEST_F(StartUp, SavedLevelAndOptionsAreCheckedAndPlayed) {
    // The first number of the second line is the level, 2, and the last line, 120, is what tbest
    // is read from.
    writefile("Pixelsifter.ini",
              "Pixelsifter 14\r\n2 1 1 1 10 5 20 1\r\nAnn\r\n\r\n\r\n\r\n0 0\r\n120\r\n");
    start();
    EXPECT_EQ(level, 2);
    EXPECT_EQ(tbest, 120);  // a file that was read keeps its own value
    EXPECT_TRUE(menuchecked(CMD_EXPERT));
    EXPECT_FALSE(menuchecked(CMD_BEGINNER));
    EXPECT_TRUE(menuchecked(CMD_MARKS));
    EXPECT_TRUE(menuchecked(CMD_SWAPBUTTONS));
    EXPECT_TRUE(menuchecked(CMD_EXACTTIME));
    // Expert gives a 15 by 12 board with 90 on the counter, and the counter window shows the same
    // 90.
    EXPECT_EQ(xblocks, 15);
    EXPECT_EQ(yblocks, 12);
    EXPECT_EQ(minesleft, 90);
    EXPECT_TRUE(showsdigits(mineswnd, 90));
}

TEST_F(StartUp, EveryWindowOfTheGameExistsInItsPlace) {
    start();
    // The main window holds the background and the status strip; the grid, view and game windows
    // nest inside the background, and the two counters and the new-game button sit in the status
    // strip.
    EXPECT_EQ(GetParent(backwnd), mainwnd);
    EXPECT_EQ(GetParent(statuswnd), mainwnd);
    EXPECT_EQ(GetParent(gridwnd), backwnd);
    EXPECT_EQ(GetParent(viewwnd), gridwnd);
    EXPECT_EQ(GetParent(gamewnd), viewwnd);
    EXPECT_EQ(GetParent(timerwnd), statuswnd);
    EXPECT_EQ(GetParent(mineswnd), statuswnd);
    EXPECT_EQ(GetParent(gamebutton), statuswnd);
    EXPECT_EQ(GetDlgCtrlID(gamebutton), IDC_GAMEBUTTON);

    struct Expected {
        HWND hwnd;
        const char* classname;
    };
    for (const Expected& e : {Expected{mainwnd, "Main Window"}, Expected{backwnd, "Background Window"},
                              Expected{gridwnd, "Grid Window"}, Expected{viewwnd, "General Window"},
                              Expected{gamewnd, "Game Window"}, Expected{statuswnd, "Status Window"},
                              Expected{timerwnd, "Timer Window"}, Expected{mineswnd, "Mines Window"},
                              Expected{gamebutton, "button"}}) {
        // The buffer starts empty so that a failed GetClassNameA compares as an empty name, not as
        // leftover bytes.
        char name[64] = "";
        GetClassNameA(e.hwnd, name, sizeof name);
        EXPECT_STREQ(name, e.classname);
    }
}

// A class name that is already taken ends the program at once with code 0,
// before any window is made.
TEST_F(StartUp, FailedClassRegistrationEndsWithCodeZero) {
    // Starts the platform layer without running WinMain, so a class can be registered before the
    // program tries to register it.
    HINSTANCE instance = headless::Start(&programresources);
    WNDCLASSEXA taken = {};
    taken.cbSize = sizeof taken;
    taken.lpfnWndProc = NullWindowProcedure;
    // Taking the name of one of the program's own classes makes WinMain's registration of that
    // class fail.
    taken.lpszClassName = "Timer Window";
    ASSERT_NE(RegisterClassExA(&taken), 0);

    EXPECT_EQ(WinMain(instance, nullptr, (LPSTR) "", SW_SHOW), 0);
    EXPECT_EQ(headless::FindWindowByTitle("Pixelsifter"), nullptr);
}

// A caption with a system menu and a minimise box; no maximise box, no sizing
// border: the window's size follows the level.
TEST_F(StartUp, MainWindowCannotBeMaximisedOrResizedByHand) {
    start();
    LONG_PTR style = GetWindowLongPtrA(mainwnd, GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    // The maxima are filled in beforehand so the checks show that the main window's handler leaves
    // them as they are and only sets the minimum tracking size to 100 by 100.
    MINMAXINFO info = {};
    info.ptMaxSize = {800, 600};
    info.ptMaxTrackSize = {1000, 900};
    SendMessageA(mainwnd, WM_GETMINMAXINFO, 0, (LPARAM)&info);
    EXPECT_EQ(info.ptMinTrackSize.x, 100);
    EXPECT_EQ(info.ptMinTrackSize.y, 100);
    EXPECT_EQ(info.ptMaxSize.x, 800);
    EXPECT_EQ(info.ptMaxTrackSize.y, 900);
}
