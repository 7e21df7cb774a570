/*
 * Tests initclues, which reads the mines of realblock within xblocks by yblocks and fills vclues
 * with each row's runs and hclues with each column's runs. Each clue line holds numclues run
 * lengths in clue[k].num, and a panel's maxclues is the largest numclues among its lines. Before
 * each case, dirtypanels fills both panels with values no board yields. The checks then show which
 * entries initclues resets and which it leaves alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boards.h"
#include "puzzle/board.h"
#include "puzzle/clues.h"

namespace {

// One board with its expected row runs (top first), column runs (left first), and the maxclues of
// each panel.
struct ClueCase {
    const char* name;
    std::vector<std::string> board;  // top row first
    std::vector<Runs> rows;
    std::vector<Runs> columns;
    int rowmax, columnmax;
};

// Only the first numclues entries are read, so stale entries beyond them never reach the
// comparison.
Runs numbersof(const CLUELINE& line) {
    Runs runs;
    for (int k = 0; k < line.numclues; k++) runs.push_back(line.clue[k].num);
    return runs;
}

// Marks every clue of both panels as the previous game may have left it.
void dirtypanels() {
    for (CLUEPANEL* panel : {&vclues, &hclues}) {
        panel->maxclues = 99;
        for (CLUELINE& line : panel->line) {
            line.numclues = 99;
            for (CLUE& clue : line.clue) {
                clue.num = 77;
                clue.ticked = 1;
            }
        }
    }
}

TEST(InitClues, CountsTheRunsOfEveryLine) {
    const ClueCase cases[] = {
        {"empty board has no runs and no maxclues",
         {"....", "....", "...."},
         {{}, {}, {}},
         {{}, {}, {}, {}},
         0, 0},
        {"full line is one run of its length",
         {"#####", ".....", "#...."},
         {{5}, {}, {1}},
         {{1, 1}, {1}, {1}, {1}, {1}},
         1, 2},
        {"runs at the far edges are counted",
         {"....#", "....#", "##..#"},
         {{1}, {1}, {2, 1}},
         {{1}, {1}, {}, {}, {3}},
         2, 1},
        {"alternating line of n cells has ceil(n/2) runs",
         {"#.#.#.#", ".......", "#......", ".......", "#......", ".......", "#......"},
         {{1, 1, 1, 1}, {}, {1}, {}, {1}, {}, {1}},
         {{1, 1, 1, 1}, {}, {1}, {}, {1}, {}, {1}},
         4, 4},
        {"15-wide row holds 8 runs",
         {"#.#.#.#.#.#.#.#", "###.##.#######."},
         {{1, 1, 1, 1, 1, 1, 1, 1}, {3, 2, 7}},
         {{2}, {1}, {2}, {}, {2}, {1}, {1}, {1}, {2}, {1}, {2}, {1}, {2}, {1}, {1}},
         8, 1},
        {"maxclues comes from the busiest line",
         {"##.#", "#...", "#.##", "...."},
         {{2, 1}, {1}, {1, 2}, {}},
         {{3}, {1}, {1}, {1, 1}},
         2, 2},
    };
    for (const ClueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The panels are dirtied before each case, so values left by the previous case cannot make
        // a check pass.
        dirtypanels();
        loadboard(c.board, realblock);
        // The board's size comes from its text: the width of the first row and the number of rows.
        xblocks = (int)c.board[0].size();
        yblocks = (int)c.board.size();
        initclues(realblock, &vclues, &hclues);

        // vclues is indexed by row y and hclues by column x.
        for (int y = 0; y < yblocks; y++) EXPECT_EQ(numbersof(vclues.line[y]), c.rows[y]) << "row " << y;
        for (int x = 0; x < xblocks; x++)
            EXPECT_EQ(numbersof(hclues.line[x]), c.columns[x]) << "column " << x;
        EXPECT_EQ(vclues.maxclues, c.rowmax);
        EXPECT_EQ(hclues.maxclues, c.columnmax);

        // Every tick of the previous game is gone and unused entries read 0, on
        // every entry a line of this board can use.
        for (int y = 0; y < yblocks; y++)
            for (int k = 0; k < xblocks; k++) {
                EXPECT_EQ(vclues.line[y].clue[k].ticked, 0);
                if (k >= vclues.line[y].numclues) {
                    EXPECT_EQ(vclues.line[y].clue[k].num, 0);
                }
            }
        for (int x = 0; x < xblocks; x++)
            for (int k = 0; k < yblocks; k++) {
                EXPECT_EQ(hclues.line[x].clue[k].ticked, 0);
                if (k >= hclues.line[x].numclues) {
                    EXPECT_EQ(hclues.line[x].clue[k].num, 0);
                }
            }
        // Lines outside the board are never read and keep what they held.
        EXPECT_EQ(vclues.line[yblocks].numclues, 99);
        EXPECT_EQ(hclues.line[xblocks].clue[0].ticked, 1);
    }
}

TEST(InitClues, HandlesTheLargestBoardTheArraysHold) {
    // A 100-cell line alternating from its first cell holds the most runs a
    // line can: 50, the size of a clue line.
    dirtypanels();
    // Row 0 starts with a mine at x = 0 and row 1 at x = 1, and each has 50 runs of 1. Column 99
    // starts empty at y = 0, since 99 is odd, and still has 50.
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++) realblock[x][y] = (x + y) % 2 == 0;
    xblocks = yblocks = 100;
    initclues(realblock, &vclues, &hclues);
    EXPECT_EQ(vclues.line[0].numclues, 50);
    EXPECT_EQ(vclues.line[1].numclues, 50);
    EXPECT_EQ(hclues.line[99].numclues, 50);
    EXPECT_EQ(vclues.maxclues, 50);
    EXPECT_EQ(hclues.line[0].clue[49].num, 1);
}

TEST(InitClues, OnlyCellsHolding1AreMines) {
    dirtypanels();
    loadboard({"#.#"}, realblock);
    // The middle cell holds 2, not 1, so the row must read as two separate runs {1, 1} rather than
    // one run of 3.
    realblock[1][0] = 2;
    xblocks = 3;
    yblocks = 1;
    initclues(realblock, &vclues, &hclues);
    EXPECT_EQ(numbersof(vclues.line[0]), (Runs{1, 1}));
}

}  // namespace
