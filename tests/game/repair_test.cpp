// A new game never starts inside the repair of another: New and the level
// commands that arrive while the repair dispatches events wait until it is over,
// and the last of them acts then.
#include "tests/game/fixture.h"

#include "puzzle/board.h"
#include "puzzle/newgame.h"
#include "puzzle/repair.h"
#include "records/settings.h"
#include "resources/resources.h"
#include "ui/dialogs.h"
#include "ui/shell.h"
#include "ui/windows.h"

namespace {

// Watches the repair through its progress seam, around the game's own.
int depth = 0;        // repairs running now
int deepest = 0;      // the most that ever ran at once
int dispatches = 0;   // events the repairs took from the queue
int deferredseen = 0; // the command held back when last seen during a repair
int repairs = 0;

void watchopen() {
    repairs++;
    depth++;
    if (depth > deepest) deepest = depth;
    repairprogress.open();
}
void watchsetbar(int position) { repairprogress.setbar(position); }
void watchdispatch() {
    dispatches++;
    repairprogress.dispatchone();
    if (deferredcommand != 0) deferredseen = deferredcommand;
}
void watchclose() {
    depth--;
    repairprogress.close();
}
const RepairProgress watcher = {watchopen, watchsetbar, watchdispatch, watchclose};

class DuringRepair : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        depth = deepest = dispatches = deferredseen = repairs = 0;
        start();
        setrepairprogress(&watcher);
    }
    void post(int id) { PostMessageA(mainwnd, WM_COMMAND, id, 0); }
};

}  // namespace

TEST_F(DuringRepair, ALevelCommandWaitsForTheRepairToEnd) {
    post(CMD_INTERMEDIATE);
    SendMessageA(mainwnd, WM_COMMAND, CMD_NEW, 0);
    ASSERT_GT(dispatches, 0) << "the repair dispatches events while it runs";
    EXPECT_EQ(deferredseen, CMD_INTERMEDIATE);
    EXPECT_EQ(deepest, 1);
    // The game of the running New is complete and still Beginner.
    EXPECT_EQ(level, 0);
    EXPECT_EQ(xblocks, 6);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(menuchecked(CMD_BEGINNER));

    run();
    EXPECT_EQ(level, 1);
    EXPECT_EQ(xblocks, 10);
    EXPECT_EQ(minesleft, 64);
    EXPECT_TRUE(menuchecked(CMD_INTERMEDIATE));
    EXPECT_FALSE(menuchecked(CMD_BEGINNER));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(repairs, 2);
}

TEST_F(DuringRepair, OnlyTheLastCommandActs) {
    post(CMD_EXPERT);
    post(CMD_NEW);
    post(CMD_INTERMEDIATE);
    SendMessageA(mainwnd, WM_COMMAND, CMD_NEW, 0);
    run();
    EXPECT_EQ(level, 1);
    EXPECT_EQ(xblocks, 10);
    EXPECT_TRUE(menuchecked(CMD_INTERMEDIATE));
    EXPECT_FALSE(menuchecked(CMD_EXPERT));
    EXPECT_EQ(repairs, 2);
    EXPECT_EQ(deepest, 1);
}

TEST_F(DuringRepair, OtherCommandsActAtOnce) {
    post(CMD_MARKS);
    SendMessageA(mainwnd, WM_COMMAND, CMD_NEW, 0);
    EXPECT_EQ(useqmarks, 1);
    EXPECT_TRUE(menuchecked(CMD_MARKS));
    run();
    EXPECT_EQ(repairs, 1);
}

// With as many flags as mines the face would clear the rest of the board; while
// a new board is repaired, the old game is over and a click only asks for a new
// game, which waits.
TEST_F(DuringRepair, AFaceClickNeitherClearsTheBoardUnderRepairNorStartsAGameInside) {
    setrepairprogress(nullptr);
    useboard(KNOWNBOARD);
    flagallmines();
    ASSERT_TRUE(exactmines);
    setrepairprogress(&watcher);

    headless::Click(gamebutton, 12, 12);
    SendMessageA(mainwnd, WM_COMMAND, CMD_NEW, 0);
    EXPECT_EQ(deferredseen, CMD_NEW);
    EXPECT_EQ(deepest, 1);
    for (int x = 0; x < xblocks; x++)
        for (int y = 0; y < yblocks; y++) EXPECT_EQ(block[x][y], CELL_COVERED);
    EXPECT_TRUE(playing);
    HWND board = backwnd;
    run();
    EXPECT_NE(backwnd, board) << "the click's new game follows";
    EXPECT_EQ(repairs, 2);
}

// The repair takes the quit message from the queue like any other; the program
// must still end.
TEST_F(DuringRepair, ClosingTheWindowEndsTheProgramAfterTheRepair) {
    PostMessageA(mainwnd, WM_CLOSE, 0, 0);
    SendMessageA(mainwnd, WM_COMMAND, CMD_NEW, 0);
    EXPECT_FALSE(IsWindow(mainwnd));
    EXPECT_NE(settingsfile(), "");
    int code = -1;
    EXPECT_TRUE(headless::QuitPosted(&code));
    EXPECT_EQ(code, 0);
}

using RepairInTheMessageLoop = GameTest;

TEST_F(RepairInTheMessageLoop, ClosingDuringTheRepairEndsTheLoop) {
    HINSTANCE instance = headless::Start(&programresources);
    headless::OnIdle([] {
        PostMessageA(mainwnd, WM_COMMAND, CMD_EXPERT, 0);
        headless::CloseBox(mainwnd);
    });
    EXPECT_EQ(WinMain(instance, nullptr, (LPSTR) "", SW_SHOW), 0);
    EXPECT_EQ(settingsfile().substr(0, 18), "Pixelsifter 14\r\n2 ") << "closed during the Expert game's repair";
}

// The desktop may ask the program to end while the first game is still being
// repaired: the main window closes, the settings are saved, and the loop ends.
TEST_F(RepairInTheMessageLoop, AQuitRequestDuringTheFirstRepairEndsTheProgram) {
    HINSTANCE instance = headless::Start(&programresources);
    headless::QuitRequest();
    EXPECT_EQ(WinMain(instance, nullptr, (LPSTR) "", SW_SHOW), 0);
    EXPECT_FALSE(IsWindow(mainwnd));
    EXPECT_EQ(settingsfile().substr(0, 18), "Pixelsifter 14\r\n0 ");
}
