/*
 * Tests fixambiguities on its own. It checks the exact exchange each random choice makes, the bars
 * and dispatches reported through RecordingProgress, and boards that must be left alone. It also
 * checks invariants on generated boards and how the global cancel flag and a replaced seam affect
 * a running search. stepsperpass gives the dispatch count of a pass without repairs, which several
 * tests use to tell how many passes ran.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "puzzle/random.h"
#include "boards.h"
#include "progress_recorder.h"
#include "puzzle/repair.h"

namespace {

// Seeds whose first nextrandom() % 4 is 0, 1, 2 and 3.
std::vector<unsigned> seedsforeachchoice() {
    // Seeds start at 1, so a zero entry means that choice has not been found yet.
    std::vector<unsigned> seeds(4, 0);
    int found = 0;
    for (unsigned seed = 1; found < 4; seed++) {
        seedrandom(seed);
        int r = nextrandom() % 4;
        if (seeds[r] == 0) {
            seeds[r] = seed;
            found++;
        }
    }
    return seeds;
}

TEST(FixAmbiguities, RepairsTheTwoByTwoDiagonal) {
    // Mines at (0, 1) and (1, 0): the other diagonal has the same clues. The
    // candidate is P (0, 1) with its partners above: Q (1, 1), R (0, 0), S (1, 0).
    const std::vector<std::string> expected[4] = {
        {".#", ".#"},  // P and Q changed places: column 1
        {"#.", "#."},  // R and S: column 0
        {"..", "##"},  // Q and S: row 1
        {"..", "##"},
    };
    std::vector<unsigned> seeds = seedsforeachchoice();
    for (int r = 0; r < 4; r++) {
        SCOPED_TRACE(r);
        static Board board;
        // Rows are strings with '#' for a mine, and the two mines form one diagonal of the 2 x 2
        // board.
        loadboard({".#", "#."}, board);
        RecordingProgress progress;
        seedrandom(seeds[r]);
        EXPECT_TRUE(fixambiguities(2, 2, board));
        // The choice r decides which pair swaps, and choices 2 and 3 give the same board.
        EXPECT_EQ(showboard(board, 2, 2), expected[r]);

        // The repair at x = 0, y = 1 restarts the scan at y = 0 (two more steps),
        // and spreads the bar over the rest of the pass and one more: base 0,
        // scale 100 / 200, so x = 1 shows 90 * 0.5; the second pass starts at 50.
        const ProgressLog& log = progress.log();
        EXPECT_EQ(log.opens, 1);
        EXPECT_EQ(log.closes, 1);
        std::vector<std::pair<int, int>> bars = {{0, 0}, {4, 45}, {6, 50}, {8, 95}};
        EXPECT_EQ(log.bars, bars);
        // Each pass is 2 columns of 2 rows. The first pass rescans column 0 once, so it has 6
        // steps and the second has 4.
        EXPECT_EQ(log.dispatches, 10);
    }
}

struct UniqueCase {
    const char* name;
    std::vector<std::string> board;
};

TEST(FixAmbiguities, LeavesBoardsWithOneSolutionAlone) {
    const UniqueCase cases[] = {
        {"empty 6 x 6", {"......", "......", "......", "......", "......", "......"}},
        {"empty 15 x 12", std::vector<std::string>(12, "...............")},
        {"full 10 x 10", std::vector<std::string>(10, "##########")},
        {"staircase", {"#.....", "##....", "###...", "####..", "#####.", "######"}},
        {"frame", {"######", "#....#", "#....#", "#....#", "#....#", "######"}},
        {"single mine", {"....", "..#.", "....", "...."}},
    };
    for (const UniqueCase& c : cases) {
        SCOPED_TRACE(c.name);
        int width = (int)c.board[0].size(), height = (int)c.board.size();
        static Board board;
        loadboard(c.board, board);
        ASSERT_EQ(countsolutions(board, width, height, 2), 1) << "the fixture must be unique";

        RecordingProgress progress;
        EXPECT_FALSE(fixambiguities(width, height, board));
        EXPECT_EQ(showboard(board, width, height), c.board);
        // A repair would restart a column and add a pass, so an equal count shows nothing was
        // exchanged and only one pass ran.
        EXPECT_EQ(progress.log().dispatches, stepsperpass(width, height)) << "exactly one pass";
    }
}

TEST(FixAmbiguities, NeverRepairsARandomBoardWhoseCluesHaveOneSolution) {
    // Every candidate the search repairs is a second solution, so a board with one
    // solution must come back as it was.
    int unique = 0, ambiguous = 0;
    for (DWORD ticks = 1; ticks <= 150; ticks++) {
        static Board board, before;
        int width, height;
        newboard(0, ticks, board, &width, &height);
        memcpy(before, board, sizeof(Board));
        // Uniqueness is measured before the repair, since the repair may change the board.
        bool isunique = countsolutions(board, width, height, 2) == 1;
        bool repaired = fixambiguities(width, height, board);
        if (isunique) {
            unique++;
            EXPECT_FALSE(repaired) << "ticks " << ticks;
            EXPECT_EQ(showboard(board, width, height), showboard(before, width, height));
        } else if (repaired) {
            ambiguous++;
        }
    }
    // There must be enough unique boards for the check to mean something, and at least one repair
    // among the rest.
    EXPECT_GT(unique, 10);
    EXPECT_GT(ambiguous, 0);
}

TEST(FixAmbiguities, KeepsTheMinesAndLeavesNoCandidateOnAnyLevel) {
    for (int lvl = 0; lvl <= 2; lvl++) {
        // Beginner boards, three quarters mines, need a repair far less often.
        int repairedboards = 0;
        DWORD boards = lvl == 0 ? 300 : 40;
        for (DWORD ticks = 1000; ticks < 1000 + boards; ticks++) {
            SCOPED_TRACE(testing::Message() << "level " << lvl << " ticks " << ticks);
            static Board board;
            int width, height;
            newboard(lvl, ticks, board, &width, &height);
            int minesbefore = countmines(board, width, height);
            // Column 0 below the board is marked with 9, which is neither 0 nor 1, so any write
            // there shows up.
            for (int y = height; y < 100; y++) board[0][y] = 9;  // outside: never touched

            repairedboards += fixambiguities(width, height, board);

            EXPECT_EQ(countmines(board, width, height), minesbefore);
            for (int x = 0; x < width; x++)
                for (int y = 0; y < height; y++) ASSERT_TRUE(board[x][y] == 0 || board[x][y] == 1);
            for (int y = height; y < 100; y++) ASSERT_EQ(board[0][y], 9);
            // No diagonal pattern whose exchange keeps the clues may remain after the last pass.
            std::vector<Candidate> left = everycandidate(board, width, height);
            EXPECT_TRUE(left.empty()) << left.size() << " left, first " << left[0].w << "x"
                                      << left[0].h << " at " << left[0].x << "," << left[0].y;
        }
        EXPECT_GT(repairedboards, 0) << "level " << lvl;
    }
}

TEST(FixAmbiguities, FirstPassWithoutRepairsMovesTheBarOnlyForTheSmallSizes) {
    struct BarCase {
        int width, height;
        char fill;
    };
    const BarCase cases[] = {{15, 12, '.'}, {15, 12, '#'}, {10, 10, '.'}, {6, 6, '#'}, {4, 4, '.'}};
    for (const BarCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " " << c.fill);
        static Board board;
        loadboard(std::vector<std::string>(c.height, std::string(c.width, c.fill)), board);
        RecordingProgress progress;
        EXPECT_FALSE(fixambiguities(c.width, c.height, board));

        // 1 x 1 and 1 x 2 have width columns, 2 x 1 and 2 x 2 one fewer.
        std::vector<int> positions = progress.log().positions();
        int X = c.width;
        // 1 x 1 and 1 x 2 give a bar at each of X columns, and 2 x 1 and 2 x 2 at X - 1 columns,
        // so 4X - 2 bars; for X 15 that is 58.
        ASSERT_EQ((int)positions.size(), 4 * X - 2);
        EXPECT_EQ(positions[0], 0);
        // The last column of each small size reaches the start of the next range: x = X - 1 gives
        // 90 for 1 x 1.
        EXPECT_EQ(positions[X - 1], 90);
        EXPECT_EQ(positions[2 * X - 1], 94);
        EXPECT_EQ(positions[3 * X - 2], 98);
        EXPECT_EQ(positions[4 * X - 3], 100);
        for (size_t i = 1; i < positions.size(); i++) EXPECT_LE(positions[i - 1], positions[i]);
    }
}

TEST(FixAmbiguities, BoardsNarrowerOrLowerThanTwoHaveNothingToTry) {
    struct SizeCase {
        int width, height;
    };
    // Sizes below 2 on either side, including zero and negative ones, leave no size to try, yet
    // open and close still run.
    const SizeCase cases[] = {{1, 1}, {1, 12}, {15, 1}, {0, 0}, {-3, 5}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        static Board board;
        // Every cell is set, so a write anywhere in the array would show up in the memcmp.
        for (int x = 0; x < 100; x++)
            for (int y = 0; y < 100; y++) board[x][y] = (x * 7 + y * 3) % 2;
        static Board before;
        memcpy(before, board, sizeof(Board));
        RecordingProgress progress;
        EXPECT_FALSE(fixambiguities(c.width, c.height, board));
        EXPECT_EQ(memcmp(board, before, sizeof(Board)), 0);
        EXPECT_EQ(progress.log().opens, 1);
        EXPECT_EQ(progress.log().closes, 1);
        EXPECT_TRUE(progress.log().bars.empty());
        EXPECT_EQ(progress.log().dispatches, 0);
    }
}

// An Expert board whose first pass makes several repairs.
void busyexpertboard(Board board) {
    const int firstpass = stepsperpass(15, 12);  // restarts only make a pass longer
    for (DWORD ticks = 1;; ticks++) {
        int width, height;
        newboard(2, ticks, board, &width, &height);
        static Board copy, last;
        memcpy(copy, board, sizeof(Board));
        memcpy(last, board, sizeof(Board));
        int repairs = 0;
        // The hook runs at each dispatch. Comparing the board with its state at the previous
        // dispatch counts the first-pass steps that made an exchange.
        RecordingProgress progress([&](int dispatches) {
            if (dispatches > firstpass) return;
            if (memcmp(last, copy, sizeof(Board)) != 0) repairs++;
            memcpy(last, copy, sizeof(Board));
        });
        fixambiguities(width, height, copy);
        // The first board with at least three first-pass exchanges is kept.
        if (repairs >= 3) return;
    }
}

TEST(FixAmbiguities, CancelStopsRepairsAndEndsWithinOneMorePass) {
    static Board start;
    busyexpertboard(start);
    const int X = 15, Y = 12;
    const int barsperpass = 4 * X - 2;
    // The cancel points run from the first dispatch to the last step of a pass without repairs.
    // Restarts only lengthen a pass, so each point falls in the first pass.
    for (int cancelat : {1, 50, 400, 1200, 2500, stepsperpass(X, Y) - 1}) {
        SCOPED_TRACE(cancelat);
        static Board board, atcancel;
        memcpy(board, start, sizeof(Board));
        int barsatcancel = 0;
        RecordingProgress progress([&](int dispatches) {
            if (dispatches != cancelat) return;
            cancel = 1;
            // The board and the bar count are captured at the moment of the cancel, before any
            // later step.
            memcpy(atcancel, board, sizeof(Board));
            barsatcancel = (int)recordedprogress().bars.size();
        });
        bool repaired = fixambiguities(X, Y, board);

        ASSERT_GT(barsatcancel, 0);
        EXPECT_LE(barsatcancel, barsperpass) << "the cancel came in the first pass";
        EXPECT_EQ(memcmp(board, atcancel, sizeof(Board)), 0) << "no repair after the cancel";
        bool changed = memcmp(atcancel, start, sizeof(Board)) != 0;
        // The result is true exactly when an exchange happened before the cancel.
        EXPECT_EQ(repaired, changed);
        int passes = (int)progress.log().bars.size() / barsperpass;
        EXPECT_EQ((int)progress.log().bars.size() % barsperpass, 0);
        // A repair before the cancel makes the first pass ask for another. That second pass does
        // no work and finds no repair, so the loop ends with two full sets of bars.
        EXPECT_EQ(passes, changed ? 2 : 1);
        EXPECT_EQ(progress.log().closes, 1);
    }
}

TEST(FixAmbiguities, KeepsItsSeamWhenAnEventInstallsAnother) {
    // A dispatched event may close the game's dialog and take its seam away; the
    // running search goes on with the one it started with.
    static Board board;
    loadboard({".#", "#."}, board);
    RecordingProgress progress([](int dispatches) {
        // Removing the installed seam mid-run must not cut short the progress calls of the running
        // search.
        if (dispatches == 1) setrepairprogress(nullptr);
    });
    EXPECT_TRUE(fixambiguities(2, 2, board));
    EXPECT_EQ(progress.log().dispatches, 10);
    EXPECT_EQ(progress.log().bars.size(), 4u);
    EXPECT_EQ(progress.log().closes, 1);
}

TEST(FixAmbiguities, ClearsAStaleCancelOnEntry) {
    static Board board;
    loadboard({".#", "#."}, board);
    setrepairprogress(nullptr);
    // A cancel left set before the call must not stop the repair, and it is cleared on entry.
    cancel = 1;
    EXPECT_TRUE(fixambiguities(2, 2, board));
    EXPECT_EQ(cancel, 0);
}

}  // namespace
