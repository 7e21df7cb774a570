// The clue strips: where each number stands, how it is painted, and ticking.
#include "tests/game/fixture.h"

#include "puzzle/board.h"
#include "puzzle/clues.h"
#include "resources/resources.h"
#include "ui/windows.h"

namespace {

// Intermediate: row 0 has runs of 3, 1 and 2; column 0 one run of 5; row 5 none.
const std::vector<std::string> CLUEBOARD = {
    "###.#.##..",
    "#.........",
    "#.........",
    "#.........",
    "#.........",
    "..........",
    ".........#",
    "..........",
    "..........",
    ".........#",
};

// Writes the settings file before start() and then replaces the board with CLUEBOARD, so every
// test sees the same runs.
class Clues : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The first number is the level, here 1; this gives the 10 by 10 board that useboard's
        // size check needs for CLUEBOARD.
        writefile("Pixelsifter.ini", "Pixelsifter 14\r\n1 0 1 0 10 5 20 0\r\n");
        start();
        useboard(CLUEBOARD);
    }
    // x and y are pixels in the row clue display; run() delivers the click before the test reads
    // any state.
    void clickrowclue(int x, int y) {
        headless::Click(vclues.cluedispwnd, x, y);
        run();
    }
    // Pixels of text drawn in a square of a display window.
    int inkin(HWND display, int left, int top) {
        // Counts pixels whose red part is below 100 in the 18 by 18 square at (left, top); the
        // empty-row test expects 0, so the plain ground must not count.
        int ink = 0;
        for (int y = top; y < top + 18; y++)
            for (int x = left; x < left + 18; x++)
                if (GetRValue(headless::Pixel(display, x, y)) < 100) ink++;
        return ink;
    }
};

// Each edge is checked on its own, so a failure names the edge that differs.
void expectrect(const RECT& r, int left, int top, int right, int bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

}  // namespace

TEST_F(Clues, EachNumberStandsInTheSquareOfItsRun) {
    const CLUELINE& row0 = vclues.line[0];
    ASSERT_EQ(row0.numclues, 3);
    EXPECT_EQ(row0.clue[0].num, 3);
    EXPECT_EQ(row0.clue[1].num, 1);
    EXPECT_EQ(row0.clue[2].num, 2);
    // Clue k covers pixels 19k up to, but not including, 19k+18, with the right and bottom edges
    // exclusive; clue 2, for example, is 38..56.
    expectrect(row0.clue[0].rect, 0, 0, 18, 18);
    expectrect(row0.clue[1].rect, 19, 0, 37, 18);
    expectrect(row0.clue[2].rect, 38, 0, 56, 18);
    // Row 9 has one run; its square starts at 9*19 = 171 and its bottom edge is 189.
    expectrect(vclues.line[9].clue[0].rect, 0, 9 * 19, 18, 10 * 19 - 1);

    const CLUELINE& column0 = hclues.line[0];
    ASSERT_EQ(column0.numclues, 1);
    EXPECT_EQ(column0.clue[0].num, 5);
    expectrect(column0.clue[0].rect, 0, 0, 18, 18);
    // Column 9 holds two separate mines, at rows 6 and 9, so it has two clues; the second is
    // stacked at top 19.
    expectrect(hclues.line[9].clue[1].rect, 9 * 19, 19, 10 * 19 - 1, 37);

    // maxextent is the longest line: row 0 has three numbers, 3*19 = 57, and the longest column
    // has two, 38.
    EXPECT_EQ(vclues.maxextent, 3 * 19);
    EXPECT_EQ(hclues.maxextent, 2 * 19);
    EXPECT_EQ(vclues.line[0].extent, 3 * 19);
    EXPECT_EQ(vclues.line[5].extent, 0);
}

TEST_F(Clues, NumbersArePaintedAndALineWithoutRunsShowsNone) {
    EXPECT_GT(inkin(vclues.cluedispwnd, 0, 0), 5);
    EXPECT_GT(inkin(vclues.cluedispwnd, 38, 0), 5);
    EXPECT_GT(inkin(hclues.cluedispwnd, 0, 0), 5);
    EXPECT_EQ(inkin(vclues.cluedispwnd, 0, 5 * 19), 0);
    EXPECT_EQ(headless::Pixel(vclues.cluedispwnd, 0, 0), FACEGREY);
}

TEST_F(Clues, AClickTicksItsOwnNumberOnADarkGround) {
    // x = 21 falls in clue 1's square, which spans 19..36.
    clickrowclue(19 + 2, 2);
    EXPECT_EQ(vclues.line[0].clue[1].ticked, 1);
    EXPECT_EQ(vclues.line[0].clue[0].ticked, 0);
    EXPECT_EQ(vclues.line[0].clue[2].ticked, 0);
    // Only the ticked square turns DARKGREY, corner to corner from 19 to 36, and its neighbours
    // keep FACEGREY.
    EXPECT_EQ(headless::Pixel(vclues.cluedispwnd, 19, 0), DARKGREY);
    EXPECT_EQ(headless::Pixel(vclues.cluedispwnd, 19 + 17, 17), DARKGREY);
    EXPECT_EQ(headless::Pixel(vclues.cluedispwnd, 0, 0), FACEGREY);
    EXPECT_EQ(headless::Pixel(vclues.cluedispwnd, 38, 0), FACEGREY);
    EXPECT_GT(inkin(vclues.cluedispwnd, 19, 0), 5) << "the number still shows";

    clickrowclue(19 + 2, 2);
    EXPECT_EQ(vclues.line[0].clue[1].ticked, 0);
    EXPECT_EQ(headless::Pixel(vclues.cluedispwnd, 19, 0), FACEGREY);
}

TEST_F(Clues, ColumnNumbersTickToo) {
    // (176, 24) lies in column 9's second clue square: x spans 171..188 and y spans 19..36.
    headless::Click(hclues.cluedispwnd, 9 * 19 + 5, 19 + 5);
    run();
    EXPECT_EQ(hclues.line[9].clue[1].ticked, 1);
    EXPECT_EQ(hclues.line[9].clue[0].ticked, 0);
    EXPECT_EQ(headless::Pixel(hclues.cluedispwnd, 9 * 19, 19), DARKGREY);
}

TEST_F(Clues, TheGapAfterANumberHitsNothing) {
    // Pixel 18 is the single gap column after square 0; (5, 18) is the gap row below it; 56 =
    // 2*19+18 is the gap after the last square.
    clickrowclue(18, 5);   // the column after the first number
    clickrowclue(5, 18);   // the row below it
    clickrowclue(56, 5);   // the gap after the last number of the row
    for (int k = 0; k < 3; k++) EXPECT_EQ(vclues.line[0].clue[k].ticked, 0);
    EXPECT_EQ(vclues.line[1].clue[0].ticked, 0);
}

TEST_F(Clues, TicksAreTakenAlsoAfterTheGameEnds) {
    // Clearing (0,0), a mine, ends the game, yet the clue strip still takes ticks.
    clickcell(0, 0);  // a mine
    ASSERT_FALSE(playing);
    clickrowclue(2, 2);
    EXPECT_EQ(vclues.line[0].clue[0].ticked, 1);
}

TEST_F(Clues, ANewGameStartsWithEveryNumberUnticked) {
    clickrowclue(2, 2);
    ASSERT_EQ(vclues.line[0].clue[0].ticked, 1);
    // Starting a new game rebuilds the clues, so every tick is cleared.
    useboard(CLUEBOARD);
    EXPECT_EQ(vclues.line[0].clue[0].ticked, 0);
    EXPECT_EQ(headless::Pixel(vclues.cluedispwnd, 0, 0), FACEGREY);
}
