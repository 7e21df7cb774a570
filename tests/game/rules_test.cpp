// The rules as a player meets them: presses on the board clear and flag, a mine
// loses, the last empty cell wins, the face's clear-rest action, the counter.
#include "tests/game/fixture.h"

#include "puzzle/board.h"
#include "records/besttimes.h"
#include "resources/resources.h"
#include "ui/graphics.h"
#include "ui/windows.h"

namespace {

class Rules : public KnownBoardTest {
protected:
    void SetUp() override {
        KnownBoardTest::SetUp();
        hiscore[0][0].seconds = 0;  // the wins here beat no record, so no name dialog opens
    }
    void clickface() {
        headless::Click(gamebutton, 12, 12);
        run();
    }
};

}  // namespace

TEST_F(Rules, ClearingAnEmptyCellClearsOnlyThatCell) {
    clickcell(1, 0, LEFT);
    EXPECT_EQ(block[1][0], CELL_CLEARED);
    EXPECT_EQ(cellstates(), "020000\n000000\n000000\n000000\n000000\n000000\n");
    EXPECT_TRUE(playing);
    EXPECT_EQ(minesleft, 9);
}

struct FlagCycle {
    int useqmarks;
    std::vector<int> states;  // after each right press on one cell
};

void PrintTo(const FlagCycle& c, std::ostream* os) { *os << "question marks " << (c.useqmarks ? "on" : "off"); }

class FlagAction : public Rules, public ::testing::WithParamInterface<FlagCycle> {};

TEST_P(FlagAction, CyclesThroughTheMarks) {
    useqmarks = GetParam().useqmarks;
    for (int expected : GetParam().states) {
        clickcell(4, 2, RIGHT);
        EXPECT_EQ(block[4][2], expected);
    }
}

INSTANTIATE_TEST_SUITE_P(QuestionMarks, FlagAction,
                         ::testing::Values(FlagCycle{0, {CELL_FLAGGED, CELL_COVERED, CELL_FLAGGED}},
                                           FlagCycle{1, {CELL_FLAGGED, CELL_QMARK, CELL_COVERED, CELL_FLAGGED}}));

struct ClearCase {
    const char* name;
    int rightpressesfirst;  // marks put on the cell before the clear press (question marks on)
    int x, y;
    int expected;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearAction : public Rules, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearAction, ActsByTheCellsState) {
    const ClearCase& c = GetParam();
    useqmarks = 1;
    for (int i = 0; i < c.rightpressesfirst; i++) clickcell(c.x, c.y, RIGHT);
    clickcell(c.x, c.y, LEFT);
    EXPECT_EQ(block[c.x][c.y], c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    States, ClearAction,
    ::testing::Values(ClearCase{"covered", 0, 4, 2, CELL_CLEARED}, ClearCase{"question mark", 2, 4, 2, CELL_CLEARED},
                      ClearCase{"flag", 1, 4, 2, CELL_FLAGGED}, ClearCase{"flag on a mine", 1, 0, 0, CELL_FLAGGED},
                      ClearCase{"question mark on a mine", 2, 0, 0, CELL_EXPLODED}),
    [](const auto& tested) {
        std::string name = tested.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(Rules, PressesOnGridPixelsActOnTheCellRightOrBelow) {
    headless::Click(gamewnd, 19, 5, LEFT);  // the boundary column between cells 0 and 1
    run();
    EXPECT_EQ(block[1][0], CELL_CLEARED);
    headless::Click(gamewnd, 5, 19 * 2, RIGHT);  // the boundary row above row 2
    run();
    EXPECT_EQ(block[0][2], CELL_FLAGGED);
}

TEST_F(Rules, APressOnTheClosingGridLineChangesNothing) {
    std::string before = cellstates();
    headless::Click(gamewnd, 6 * 19, 30, LEFT);
    headless::Click(gamewnd, 30, 6 * 19, RIGHT);
    run();
    EXPECT_EQ(cellstates(), before);
    EXPECT_TRUE(playing);
}

TEST_F(Rules, ButtonSwapMakesTheRightButtonClearAndTheLeftFlag) {
    SendMessageA(mainwnd, WM_COMMAND, CMD_SWAPBUTTONS, 0);
    ASSERT_EQ(buttonswap, 1);
    clickcell(4, 2, LEFT);
    EXPECT_EQ(block[4][2], CELL_FLAGGED);
    clickcell(4, 3, RIGHT);
    EXPECT_EQ(block[4][3], CELL_CLEARED);
}

TEST_F(Rules, ClearingAMineLosesAndShowsTheBoard) {
    useqmarks = 1;
    clickcell(0, 0, RIGHT);                          // a right flag
    clickcell(4, 0, RIGHT);                          // a wrong flag
    clickcell(3, 0, RIGHT), clickcell(3, 0, RIGHT);  // a question mark on a mine
    clickcell(4, 2, RIGHT), clickcell(4, 2, RIGHT);  // a question mark on an empty cell
    clickcell(1, 0, LEFT);                           // a cleared cell
    clickcell(2, 1, LEFT);                           // the mine

    EXPECT_EQ(cellstates(),
              "120540\n"
              "006300\n"
              "000050\n"
              "330003\n"
              "000003\n"
              "030000\n");
    EXPECT_FALSE(playing);
    EXPECT_EQ(currentface(), facepic[2]);

    // The board is frozen: presses change nothing.
    std::string lost = cellstates();
    clickcell(5, 5, LEFT);
    clickcell(5, 0, RIGHT);
    EXPECT_EQ(cellstates(), lost);
}

TEST_F(Rules, ALossWhileAllFlagsArePlacedShowsTheLostFace) {
    // Nine flags, one of them on an empty cell instead of the mine at (1, 5).
    flagallmines();
    clickcell(1, 5, RIGHT);
    clickcell(4, 2, RIGHT);
    ASSERT_TRUE(exactmines);
    ASSERT_EQ(currentface(), facepic[3]);
    clickcell(1, 5, LEFT);
    EXPECT_EQ(block[1][5], CELL_EXPLODED);
    EXPECT_EQ(block[4][2], CELL_WRONGFLAG);
    EXPECT_EQ(currentface(), facepic[2]);
}

TEST_F(Rules, ClearingTheLastEmptyCellWinsAndFlagsEveryMine) {
    clickcell(0, 0, RIGHT);  // one mine flagged by hand, the rest left covered
    clearallbut(4, 4);
    ASSERT_TRUE(playing);
    EXPECT_EQ(minesleft, 8);
    clickcell(4, 4, LEFT);

    EXPECT_FALSE(playing);
    for (int x = 0; x < xblocks; x++)
        for (int y = 0; y < yblocks; y++) EXPECT_EQ(block[x][y], 2 - realblock[x][y]) << x << "," << y;
    EXPECT_EQ(minesleft, 0);
    EXPECT_TRUE(showsdigits(mineswnd, 0));
    EXPECT_EQ(currentface(), facepic[1]);
}

TEST_F(Rules, TooManyFlagsShowZeroButNeverTheAllFlagsFace) {
    flagallmines();
    EXPECT_TRUE(exactmines);
    EXPECT_EQ(currentface(), facepic[3]);
    clickcell(4, 2, RIGHT);  // one flag more than mines
    EXPECT_EQ(minesleft, 0);
    EXPECT_FALSE(exactmines);
    EXPECT_EQ(currentface(), facepic[0]);
    EXPECT_TRUE(showsdigits(mineswnd, 0));
    clickcell(4, 2, RIGHT);  // and off again
    EXPECT_TRUE(exactmines);
    EXPECT_EQ(currentface(), facepic[3]);
    clickcell(0, 0, RIGHT);  // one flag fewer
    EXPECT_EQ(minesleft, 1);
    EXPECT_EQ(currentface(), facepic[0]);
    EXPECT_TRUE(showsdigits(mineswnd, 1));
}

TEST_F(Rules, TheFaceClearsTheRestWhenEveryFlagIsRight) {
    clickcell(4, 2, LEFT);
    flagallmines();
    HWND board = backwnd;
    clickface();
    EXPECT_EQ(backwnd, board) << "no new game";
    EXPECT_FALSE(playing);
    for (int x = 0; x < xblocks; x++)
        for (int y = 0; y < yblocks; y++) EXPECT_EQ(block[x][y], 2 - realblock[x][y]) << x << "," << y;
    EXPECT_EQ(currentface(), facepic[1]);
}

TEST_F(Rules, TheFaceClearsTheRestAndLosesOnAWrongFlag) {
    useqmarks = 1;
    flagallmines();
    clickcell(1, 5, RIGHT);  // the flag moves from the mine at (1, 5) ...
    clickcell(1, 5, RIGHT);  // ... through a question mark back to covered
    clickcell(4, 2, RIGHT);  // ... onto an empty cell
    ASSERT_EQ(block[1][5], CELL_COVERED);
    clickcell(5, 5, RIGHT), clickcell(5, 5, RIGHT);  // a question mark stays one
    ASSERT_TRUE(exactmines);
    clickface();
    EXPECT_FALSE(playing);
    EXPECT_EQ(block[1][5], CELL_EXPLODED);
    EXPECT_EQ(block[4][2], CELL_WRONGFLAG);
    EXPECT_EQ(block[5][5], CELL_QMARK);
    EXPECT_EQ(block[0][0], CELL_FLAGGED);
    // The sweep goes on after the loss: every other covered cell is cleared.
    EXPECT_EQ(block[5][2], CELL_CLEARED);
    EXPECT_EQ(block[0][5], CELL_CLEARED);
    EXPECT_EQ(currentface(), facepic[2]);
}

TEST_F(Rules, TheFaceStartsANewGameOtherwise) {
    clickcell(4, 2, LEFT);
    HWND board = backwnd;
    clickface();
    EXPECT_NE(backwnd, board);
    EXPECT_FALSE(IsWindow(board));
    EXPECT_TRUE(playing);
    EXPECT_EQ(minesleft, 27);  // a fresh random Beginner board
    EXPECT_EQ(currentface(), facepic[0]);
    for (int x = 0; x < xblocks; x++)
        for (int y = 0; y < yblocks; y++) EXPECT_EQ(block[x][y], CELL_COVERED);
}

TEST_F(Rules, TheFaceAfterALossStartsANewGame) {
    clickcell(0, 0, LEFT);
    ASSERT_FALSE(playing);
    clickface();
    EXPECT_TRUE(playing);
    EXPECT_EQ(currentface(), facepic[0]);
}

// The strip acts only on a click of its own button: another notification of the
// button, or a command with another id, neither clears the rest nor starts a game.
TEST_F(Rules, TheStripHearsOnlyAClickOfTheFaceButton) {
    flagallmines();
    ASSERT_TRUE(exactmines);
    HWND board = backwnd;
    for (WPARAM other : {MAKEWPARAM(IDC_GAMEBUTTON, 1), MAKEWPARAM(IDC_GAMEBUTTON, 5), MAKEWPARAM(1198, 0),
                         MAKEWPARAM(CMD_NEW, 0)}) {
        SendMessageA(statuswnd, WM_COMMAND, other, (LPARAM)gamebutton);
        run();
        EXPECT_EQ(backwnd, board) << "no new game for " << other;
        EXPECT_TRUE(playing) << other;
        EXPECT_EQ(block[4][2], CELL_COVERED) << "no clear-rest for " << other;
    }
    // The click itself still clears the rest.
    SendMessageA(statuswnd, WM_COMMAND, MAKEWPARAM(IDC_GAMEBUTTON, BN_CLICKED), (LPARAM)gamebutton);
    run();
    EXPECT_EQ(backwnd, board);
    EXPECT_EQ(block[4][2], CELL_CLEARED);
    EXPECT_FALSE(playing);
    EXPECT_EQ(currentface(), facepic[1]);
}
