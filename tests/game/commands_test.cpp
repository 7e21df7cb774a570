// The main window's commands, from the menu, the keys and other windows alike,
// and the ways the program ends with its settings saved.
#include "tests/game/fixture.h"

#include "puzzle/board.h"
#include "resources/addresses.h"
#include "resources/resources.h"
#include "ui/shell.h"
#include "ui/windows.h"

namespace {

// Delivers WM_COMMAND synchronously, with the id in the low word and the notification code in the
// high word; any work the command posts still needs run().
void command(int id, int notification = 0) {
    SendMessageA(mainwnd, WM_COMMAND, MAKEWPARAM(id, notification), 0);
}

}  // namespace

using Commands = GameTest;

// One level command together with the level number, board width, height and mine count it must
// produce.
struct LevelCase {
    int id;
    int level, x, y, mines;
};

// Makes gtest name a failing case by its command id.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "command " << c.id; }

class LevelCommand : public GameTest, public ::testing::WithParamInterface<LevelCase> {};

// The flag on (0,0) tells a rebuilt board apart from a kept one: a fresh game shows that cell
// covered again, and the old board window must be destroyed.
TEST_P(LevelCommand, StartsANewGameOfThatLevel) {
    const LevelCase& c = GetParam();
    start();
    clickcell(0, 0, RIGHT);
    HWND board = backwnd;
    command(c.id);
    run();
    EXPECT_EQ(level, c.level);
    // Exactly one level item is checked: the one just chosen.
    for (int id : {CMD_BEGINNER, CMD_INTERMEDIATE, CMD_EXPERT}) EXPECT_EQ(menuchecked(id), id == c.id) << id;
    EXPECT_EQ(xblocks, c.x);
    EXPECT_EQ(yblocks, c.y);
    // With nothing flagged yet, minesleft equals the level's mine count.
    EXPECT_EQ(minesleft, c.mines);
    EXPECT_NE(backwnd, board) << "a new game, also when the level is the one in play";
    EXPECT_FALSE(IsWindow(board));
    EXPECT_TRUE(playing);
    EXPECT_EQ(block[0][0], CELL_COVERED);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCommand,
                         ::testing::Values(LevelCase{CMD_BEGINNER, 0, 6, 6, 27},
                                           LevelCase{CMD_INTERMEDIATE, 1, 10, 10, 64},
                                           LevelCase{CMD_EXPERT, 2, 15, 12, 90}));

// Switching to expert first shows that New keeps the current level; the flag and the three seconds
// on the clock show that everything else resets.
TEST_F(Commands, NewStartsAFreshGameOfTheSameLevel) {
    start();
    command(CMD_EXPERT);
    run();
    clickcell(3, 3, RIGHT);
    headless::AdvanceTicks(3000);
    run();
    ASSERT_EQ(disptime, 3u);
    HWND board = backwnd, strip = statuswnd;
    command(CMD_NEW);
    run();
    EXPECT_EQ(level, 2);
    EXPECT_EQ(xblocks, 15);
    EXPECT_NE(backwnd, board);
    // The status strip is recreated along with the board.
    EXPECT_NE(statuswnd, strip);
    EXPECT_FALSE(IsWindow(strip));
    EXPECT_EQ(block[3][3], CELL_COVERED);
    EXPECT_EQ(disptime, 0u);
    EXPECT_EQ(minesleft, 90);
    EXPECT_TRUE(menuchecked(CMD_EXPERT));
}

// option points at the global that the command flips; inmenu is false for thick grid and coloured
// blanks, which the test does not look for as checked menu items.
struct ToggleCase {
    int id;
    int* option;
    bool inmenu;
};

void PrintTo(const ToggleCase& c, std::ostream* os) { *os << "command " << c.id; }

class ToggleCommand : public GameTest, public ::testing::WithParamInterface<ToggleCase> {};

// The notification code is not looked at: a menu item, a key and another
// window's command act alike.
TEST_P(ToggleCommand, FlipsTheOptionAndItsCheckMarkWithoutANewGame) {
    const ToggleCase& c = GetParam();
    start();
    clickcell(0, 0, RIGHT);
    HWND board = backwnd;
    // Three flips starting from 0 give 1, 0, 1; notification 1 is sent on the step to 0 and 0
    // otherwise, so both codes are tried.
    for (int expected : {1, 0, 1}) {
        command(c.id, expected == 0 ? 1 : 0);
        run();
        EXPECT_EQ(*c.option, expected);
        if (c.inmenu) {
            EXPECT_EQ(menuchecked(c.id), expected == 1);
        }
    }
    // The same board window, the flag and the running game show that a toggle starts no new game.
    EXPECT_EQ(backwnd, board);
    EXPECT_EQ(block[0][0], CELL_FLAGGED);
    EXPECT_TRUE(playing);
}

INSTANTIATE_TEST_SUITE_P(Options, ToggleCommand,
                         ::testing::Values(ToggleCase{CMD_MARKS, &useqmarks, true},
                                           ToggleCase{CMD_SWAPBUTTONS, &buttonswap, true},
                                           ToggleCase{CMD_EXACTTIME, &showhundredths, true},
                                           ToggleCase{CMD_THICKGRID, &thickgrid, false},
                                           ToggleCase{CMD_COLOURBLANKS, &colourblanks, false}));

TEST_F(Commands, WebSiteItemsOpenTheirPagesInTheBrowser) {
    start();
    command(CMD_GAMEWEBSITE);
    command(CMD_MAKERWEBSITE);
    // ShellRequests lists the addresses handed to the shell, in order: one for each item.
    EXPECT_EQ(headless::ShellRequests(), (std::vector<std::string>{GAMEWEBSITE, MAKERWEBSITE}));
}

class UnknownCommand : public GameTest, public ::testing::WithParamInterface<int> {};

// An unknown id must change nothing: board, flag, level, check mark, every option, shell requests;
// settingsfile stays "" because no settings file was written.
TEST_P(UnknownCommand, IsIgnored) {
    start();
    clickcell(0, 0, RIGHT);
    HWND board = backwnd;
    command(GetParam());
    run();
    EXPECT_TRUE(IsWindow(mainwnd));
    EXPECT_EQ(backwnd, board);
    EXPECT_EQ(block[0][0], CELL_FLAGGED);
    EXPECT_EQ(level, 0);
    EXPECT_TRUE(menuchecked(CMD_BEGINNER));
    for (int* option : {&useqmarks, &buttonswap, &showhundredths, &thickgrid, &colourblanks}) EXPECT_EQ(*option, 0);
    EXPECT_TRUE(headless::ShellRequests().empty());
    EXPECT_EQ(settingsfile(), "");
}

// Ids around the known command range, plus the extremes 0 and 65535.
INSTANTIATE_TEST_SUITE_P(Ids, UnknownCommand,
                         ::testing::Values(0, 1, 2, 199, 204, 205, 208, 216, 217, 218, 219, 220, 223, 224, 230, 231,
                                           232, 1199, 2900, 65535));

TEST_F(Commands, ExitClosesTheWindowSavesTheSettingsAndQuitsWithZero) {
    start();
    command(CMD_INTERMEDIATE);
    command(CMD_MARKS);
    run();
    // Within this one call the window is destroyed, the settings are written and a quit with code
    // 0 is posted.
    command(CMD_EXIT);
    EXPECT_FALSE(IsWindow(mainwnd));
    // The level (1) is the first field and the marks option (1) the fourth; 10 5 20 matches the
    // custom size that resetgameglobals sets.
    EXPECT_EQ(settingsfile(), "Pixelsifter 14\r\n1 0 1 1 10 5 20 0\r\n\r\n\r\n\r\n\r\n0 0\r\n999\r\n");
    int code = -1;
    EXPECT_TRUE(headless::QuitPosted(&code));
    EXPECT_EQ(code, 0);
}

// The real message loop: keys become commands through accelerator table 10.
TEST_F(Commands, FunctionKeysActThroughTheAcceleratorsOfTheMessageLoop) {
    // Only the headless host is started; WinMain starts the program and runs its own loop, and
    // each OnIdle step runs at one idle, in the order registered.
    HINSTANCE instance = headless::Start(&programresources);
    struct Seen {
        int level, xblocks, useqmarks;
        HWND board;
    };
    std::vector<Seen> seen;
    auto note = [&seen] { seen.push_back({level, xblocks, useqmarks, backwnd}); };
    // Each step records the state, then presses the next key; the seventh closes the window, which
    // ends the loop, so exactly seven snapshots are taken.
    headless::OnIdle([&] { note(), headless::Key(VK_F4); });
    headless::OnIdle([&] { note(), headless::Key(VK_F9); });
    headless::OnIdle([&] { note(), headless::Key(VK_F5); });
    headless::OnIdle([&] { note(), headless::Key(VK_F2); });
    headless::OnIdle([&] { note(), headless::Key(VK_F3); });
    headless::OnIdle([&] { note(), headless::Key(VK_F9); });
    headless::OnIdle([&] { note(), headless::CloseBox(mainwnd); });

    EXPECT_EQ(WinMain(instance, nullptr, (LPSTR) "", SW_SHOW), 0);
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0].level, 0);
    EXPECT_EQ(seen[1].level, 1);  // F4
    EXPECT_EQ(seen[1].xblocks, 10);
    EXPECT_EQ(seen[2].useqmarks, 1);  // F9
    // F9 flips marks without a new game, so the board window is the same one.
    EXPECT_EQ(seen[2].board, seen[1].board);
    EXPECT_EQ(seen[3].level, 2);  // F5
    EXPECT_EQ(seen[3].xblocks, 15);
    EXPECT_EQ(seen[4].level, 2);  // F2
    // F2 starts a new game at the same level, in a new board window.
    EXPECT_NE(seen[4].board, seen[3].board);
    EXPECT_EQ(seen[5].level, 0);  // F3
    EXPECT_EQ(seen[5].xblocks, 6);
    EXPECT_EQ(seen[6].useqmarks, 0);  // F9
    // The saved state is the last one: beginner after F3, and marks off after the second F9.
    EXPECT_EQ(settingsfile(), "Pixelsifter 14\r\n0 0 1 0 10 5 20 0\r\n\r\n\r\n\r\n\r\n0 0\r\n999\r\n");
}

// Every way of ending the program goes through the main window's close and saves.
struct EndingCase {
    // name labels the gtest case; end runs as the second idle step, after F5 has chosen expert.
    const char* name;
    void (*end)();
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class Ending : public GameTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(Ending, SavesTheSettings) {
    HINSTANCE instance = headless::Start(&programresources);
    headless::OnIdle([] { headless::Key(VK_F5); });
    headless::OnIdle(GetParam().end);
    EXPECT_EQ(WinMain(instance, nullptr, (LPSTR) "", SW_SHOW), 0);
    // On every route the saved first field is 2, so the expert choice reached the save.
    EXPECT_EQ(settingsfile(), "Pixelsifter 14\r\n2 0 1 0 10 5 20 0\r\n\r\n\r\n\r\n\r\n0 0\r\n999\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Ending,
    ::testing::Values(EndingCase{"ExitCommand", [] { PostMessageA(mainwnd, WM_COMMAND, CMD_EXIT, 0); }},
                      EndingCase{"ExitFromTheMenuByKeyboard",
                                 [] {
                                     // Alt+G opens the menu by keyboard, and X then chooses its
                                     // exit item.
                                     headless::Key('G', FALT);
                                     headless::Key('X');
                                 }},
                      EndingCase{"CloseBox", [] { headless::CloseBox(mainwnd); }},
                      EndingCase{"AltF4", [] { headless::Key(VK_F4, FALT); }},
                      EndingCase{"DesktopQuitRequest", [] { headless::QuitRequest(); }}),
    [](const auto& tested) { return std::string(tested.param.name); });
