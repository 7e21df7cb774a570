/*
 * Tests the stage setup, the cell size, the mine drawing and the clearing of the game's grids, all
 * through the game's global state. Each test sets `level`, calls setstage to fill the board size,
 * mine count and cell size, and only then seeds the tick count and calls initgrid, because
 * initgrid reads what setstage left. The InitGrid fixture marks every cell of realblock first, so
 * a test can see which cells the drawing wrote. newboard and showboard from the shared helpers
 * turn a level and tick count into comparable rows of text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "puzzle/random.h"
#include "boards.h"
#include "platform/headless.h"
#include "puzzle/board.h"

namespace {

// Expected board of one level: its columns, rows and mine count as setstage must leave them.
struct StageCase {
    int level;
    int columns, rows, mines;
};

TEST(SetStage, TakesTheLevelTableAndTheCellSize) {
    const StageCase cases[] = {
        {0, 6, 6, 27},
        {1, 10, 10, 64},
        {2, 15, 12, 90},
        // Out of range: never index past the table; Beginner, as start-up does.
        {3, 6, 6, 27},
        {-1, 6, 6, 27},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.level);
        level = c.level;
        // Every output starts at -5, a value setstage never produces, so a field it fails to set
        // shows up as a failure.
        xblocks = yblocks = mines = blocksize = -5;
        setstage();
        EXPECT_EQ(xblocks, c.columns);
        EXPECT_EQ(yblocks, c.rows);
        EXPECT_EQ(mines, c.mines);
        // All three tables stay within 30 columns and 20 rows, so every level gets the larger cell
        // size.
        EXPECT_EQ(blocksize, 19);
    }
}

TEST(SetStage, CellsShrinkTo17PixelsFrom31ColumnsOr21Rows) {
    struct SizeCase {
        int columns, rows, pixels;
    };
    // Both limits are probed from each side: 30 x 20 keeps 19 pixels, and one more column (31 x
    // 20) or one more row (30 x 21) drops to 17. The 100 x 1 and 1 x 100 cases show that either
    // dimension alone is enough.
    const SizeCase cases[] = {
        {6, 6, 19},   {15, 12, 19}, {30, 20, 19}, {31, 20, 17},
        {30, 21, 17}, {31, 21, 17}, {100, 1, 17}, {1, 100, 17},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        EXPECT_EQ(blocksizefor(c.columns, c.rows), c.pixels);
    }
}

class InitGrid : public testing::Test {
  protected:
    void SetUp() override {
        // Cells outside the board must be left as they are.
        for (auto& column : realblock)
            for (int& cell : column) cell = 7;
    }
};

TEST_F(InitGrid, PlacesExactlyTheLevelsMinesOnEveryLevel) {
    for (int lvl = 0; lvl <= 2; lvl++) {
        // The extremes 0 and 0xFFFFFFFF are included, so the seeding must cope with both ends of
        // the DWORD range.
        for (DWORD ticks : {0u, 1u, 77u, 123456u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << "level " << lvl << " ticks " << ticks);
            level = lvl;
            setstage();
            headless::SetTicks(ticks);
            initgrid();
            int count = 0;
            for (int x = 0; x < 100; x++)
                for (int y = 0; y < 100; y++) {
                    bool inside = x < xblocks && y < yblocks;
                    if (!inside) {
                        ASSERT_EQ(realblock[x][y], 7) << x << "," << y;
                        continue;
                    }
                    // Inside the board every cell is 0 or 1, so summing the cells counts the
                    // mines.
                    ASSERT_TRUE(realblock[x][y] == 0 || realblock[x][y] == 1);
                    count += realblock[x][y];
                }
            EXPECT_EQ(count, mines);
        }
    }
}

TEST_F(InitGrid, TheTickCountDecidesTheBoard) {
    Board first, again, other;
    int width, height;
    // Two calls with the same tick count must give the same board. A tick count one higher must
    // give a different board.
    newboard(2, 4242, first, &width, &height);
    newboard(2, 4242, again, &width, &height);
    newboard(2, 4243, other, &width, &height);
    EXPECT_EQ(showboard(first, width, height), showboard(again, width, height));
    EXPECT_NE(showboard(first, width, height), showboard(other, width, height));
}

TEST_F(InitGrid, DrawsColumnThenRowAndRedrawsBothOnAnOccupiedCell) {
    // The draw order is what makes a tick count give the same board everywhere.
    level = 0;
    setstage();
    headless::SetTicks(99);
    initgrid();

    // This replays the draws: seed with the same tick count, then take x before y on each draw.
    // The set drops a repeated cell, so the loop keeps drawing until 27 distinct cells are held,
    // as a redraw on an occupied cell would.
    seedrandom(99);
    std::set<std::pair<int, int>> expected;
    while ((int)expected.size() < 27) {
        int x = nextrandom() % 6;
        int y = nextrandom() % 6;
        expected.insert({x, y});
    }
    std::set<std::pair<int, int>> placed;
    for (int x = 0; x < 6; x++)
        for (int y = 0; y < 6; y++)
            if (realblock[x][y] == 1) placed.insert({x, y});
    EXPECT_EQ(placed, expected);
}

TEST(ClearGrid, ResetsTheWholeArrayNotJustTheBoard) {
    // Cells far outside the 6 x 6 board get nonzero values too. Only a clear of the full 100 x 100
    // array passes.
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++) block[x][y] = 1 + (x + y) % 6;
    xblocks = yblocks = 6;
    cleargrid();
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++) ASSERT_EQ(block[x][y], 0) << x << "," << y;
}

}  // namespace
