#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "puzzle/random.h"
#include "boards.h"
#include "puzzle/repair.h"

namespace {

struct ListCase {
    const char* line;
    std::vector<int> entries;  // the first n/2 entries
    int extra;                 // entry n/2 after the call (sentinel 100 when untouched)
};

TEST(RunLists, RowsAndColumnsGiveTheRunsOfTheFirstHalfOfTheEntries) {
    const ListCase cases[] = {
        {"......", {0, 0, 0}, 100},
        {"######", {6, 0, 0}, 100},
        {"..##.#", {2, 1, 0}, 100},
        {"#....#", {1, 1, 0}, 100},
        // Odd length: the alternating line's last run lands on entry n/2, which
        // is neither cleared nor compared.
        {"#.#.#.#.#.#.#.#", {1, 1, 1, 1, 1, 1, 1}, 101},
        {".#.#.#.#.#.#.#.", {1, 1, 1, 1, 1, 1, 1}, 100},
        {"###.##.#######.", {3, 2, 7, 0, 0, 0, 0}, 100},
        {"#", {}, 101},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        int n = (int)line.size();
        static Board board;
        loadboard({line}, board);  // as row 0
        static Board transposed;
        loadboard({}, transposed);
        for (int i = 0; i < n; i++) transposed[0][i] = board[i][0];  // as column 0

        for (int direction = 0; direction < 2; direction++) {
            int list[50];
            for (int& entry : list) entry = 100;
            if (direction == 0)
                makexlist(0, board, n, list);
            else
                makeylist(0, transposed, n, list);
            std::vector<int> entries(list, list + n / 2);
            EXPECT_EQ(entries, c.entries) << (direction ? "column" : "row");
            EXPECT_EQ(list[n / 2], c.extra);
            for (int k = n / 2 + 1; k < 50; k++) ASSERT_EQ(list[k], 100) << k;
        }
    }
}

class Rectangles : public testing::Test {
  protected:
    void SetUp() override {
        loadboard({"#...",
                   "..#.",
                   ".##.",
                   ".#.."},  // row 3 lies outside the 4 x 3 board the tests pass
                  board);
    }
    Board board;
};

TEST_F(Rectangles, BlankBlockLooksAtEveryCell) {
    EXPECT_TRUE(blankblock(1, 0, 2, 1, board));
    EXPECT_TRUE(blankblock(3, 0, 1, 3, board));
    EXPECT_FALSE(blankblock(0, 0, 2, 2, board));
    EXPECT_TRUE(blankblock(0, 1, 2, 1, board));
    EXPECT_FALSE(blankblock(0, 1, 2, 2, board));  // only its last cell is a mine
    EXPECT_FALSE(blankblock(2, 2, 1, 1, board));
}

TEST_F(Rectangles, EqualBlocksComparesCellByCellAsStored) {
    EXPECT_TRUE(equalblocks(0, 0, 2, 1, 1, 1, board));
    EXPECT_TRUE(equalblocks(0, 0, 2, 1, 2, 1, board));   // "#." against "#."
    EXPECT_FALSE(equalblocks(0, 0, 1, 1, 2, 1, board));  // "#." against ".#"
    EXPECT_FALSE(equalblocks(1, 2, 1, 1, 2, 1, board));  // "##" against ".#"
    EXPECT_TRUE(equalblocks(1, 0, 3, 0, 1, 2, board));
    board[3][0] = 2;  // not a mine, but not the same value either
    EXPECT_FALSE(equalblocks(1, 0, 3, 0, 1, 2, board));
}

TEST_F(Rectangles, TouchBlackNeedsMinesOnBothSidesOnTheBoard) {
    EXPECT_TRUE(touchblack(2, 1, 2, 2, 1, 1, board, 4, 3));
    EXPECT_TRUE(touchblack(1, 2, 2, 2, 1, 1, board, 4, 3));
    EXPECT_FALSE(touchblack(0, 0, 1, 0, 1, 1, board, 4, 3));
    EXPECT_TRUE(touchblack(1, 1, 1, 2, 2, 1, board, 4, 3));
    // Neighbours off the board never touch, whatever the array holds there.
    EXPECT_FALSE(touchblack(0, 0, -1, 0, 1, 3, board, 4, 3));
    EXPECT_FALSE(touchblack(0, 0, 0, -1, 4, 1, board, 4, 3));
    EXPECT_FALSE(touchblack(1, 2, 1, 3, 2, 1, board, 4, 3));
    EXPECT_TRUE(touchblack(1, 2, 1, 3, 2, 1, board, 4, 4));
    EXPECT_FALSE(touchblack(3, 0, 4, 0, 1, 3, board, 4, 3));
}

// Seeds whose first nextrandom() % 4 is 0, 1, 2 and 3.
std::vector<unsigned> seedsforeachchoice() {
    std::vector<unsigned> seeds(4, 0);
    std::vector<bool> found(4, false);
    for (unsigned seed = 1; !(found[0] && found[1] && found[2] && found[3]); seed++) {
        seedrandom(seed);
        int r = nextrandom() % 4;
        if (!found[r]) {
            found[r] = true;
            seeds[r] = seed;
        }
    }
    return seeds;
}

TEST(Fix, ExchangesTwoRectanglesChosenByOneRandomNumber) {
    // w = 2, h = 1: R ".#" and S "#." on row 0, P "#." and Q ".#" on row 1.
    const std::vector<std::string> start = {".##.", "#..#"};
    const std::vector<std::string> expected[4] = {
        {".##.", ".##."},  // P and Q change places
        {"#..#", "#..#"},  // R and S change places
        {".#.#", "#.#."},  // Q and S change places
        {".#.#", "#.#."},  // the same, copied the other way round
    };
    std::vector<unsigned> seeds = seedsforeachchoice();
    for (int r = 0; r < 4; r++) {
        SCOPED_TRACE(r);
        static Board board;
        loadboard(start, board);
        seedrandom(seeds[r]);
        nextrandom();
        int second = nextrandom();

        seedrandom(seeds[r]);
        fix(0, 1, 2, 0, 2, 1, board);
        EXPECT_EQ(showboard(board, 4, 2), expected[r]);
        EXPECT_EQ(nextrandom(), second) << "fix draws exactly one random number";
    }
}

// testswap against the full clues of the exchanged board, for every candidate
// with P equal to S and R equal to Q (the only ones the search hands it).
void checkeverycandidate(Board board, int width, int height) {
    int checked = 0;
    for (int w = 1; w <= 3 && 2 * w <= width; w++)
        for (int h = 1; h <= 3 && 2 * h <= height; h++)
            for (int x = 0; x + w <= width; x++)
                for (int y = 0; y + h <= height; y++)
                    for (int x2 = x + w; x2 + w <= width; x2++)
                        for (int y2 = 0; y2 + h <= height; y2++) {
                            if (y2 + h > y && y2 < y + h) continue;  // rows overlap
                            if (!equalblocks(x, y, x2, y2, w, h, board) ||
                                !equalblocks(x, y2, x2, y, w, h, board))
                                continue;
                            // Stale entries must not sway the comparison.
                            for (int k = 0; k < 50; k++) {
                                numlist[k] = k;
                                numlist2[k] = 1000 - k;
                            }
                            Candidate c{w, h, x, y, x2, y2};
                            ASSERT_EQ(testswap(x, y, x2, y2, w, h, board, width, height),
                                      exchangekeepsclues(board, width, height, c))
                                << w << "x" << h << " P " << x << "," << y << " S " << x2 << "," << y2;
                            checked++;
                        }
    EXPECT_GT(checked, 0);
}

TEST(TestSwap, AgreesWithTheFullCluesOfTheExchangedBoard) {
    for (int lvl = 0; lvl <= 2; lvl++)
        for (DWORD ticks = 1; ticks <= 4; ticks++) {
            SCOPED_TRACE(testing::Message() << "level " << lvl << " ticks " << ticks);
            static Board board;
            int width, height;
            newboard(lvl, ticks, board, &width, &height);
            checkeverycandidate(board, width, height);
        }
}

TEST(TestSwap, JudgesFifteenWideRowsWithEightRuns) {
    for (DWORD ticks = 10; ticks < 14; ticks++) {
        SCOPED_TRACE(ticks);
        static Board board;
        int width, height;
        newboard(2, ticks, board, &width, &height);
        for (int row : {0, 3, 4, 11})
            for (int x = 0; x < width; x++) board[x][row] = x % 2 == 0;
        checkeverycandidate(board, width, height);
    }
}

}  // namespace
