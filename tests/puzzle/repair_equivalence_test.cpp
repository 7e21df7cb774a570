// The library's search against the plain version kept beside the tests: the
// same board, result, progress calls and random numbers drawn, board by board.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "puzzle/random.h"
#include "boards.h"
#include "progress_recorder.h"
#include "reference_repair.h"

namespace {

struct Outcome {
    std::vector<std::string> board;
    bool result;
    ProgressLog log;
    int nextnumber;  // equal only when both drew the same number of random numbers
};

// Runs one repair on a copy of `start`, with nextrandom() seeded by `seed` and the
// Cancel button pressed at dispatch `cancelat` (0: never).
template <class Repair>
Outcome run(Repair repair, const Board start, int width, int height, unsigned seed,
            int cancelat) {
    // The board is static so the 100 x 100 array is not on the stack; each run copies start over
    // it first.
    static Board board;
    memcpy(board, start, sizeof(Board));
    // Cancel is pressed by setting the global flag from inside the repair's own dispatch, so both
    // versions see it at the same step.
    RepairProgress seam = recordprogress([cancelat](int dispatches) {
        if (dispatches == cancelat) cancel = 1;
    });
    seedrandom(seed);
    bool result = repair(width, height, board, seam);
    // Braced initialisation evaluates left to right, so the log is copied before nextrandom()
    // draws the number that shows how far the sequence has moved.
    return Outcome{showboard(board, width, height), result, recordedprogress(), nextrandom()};
}

Outcome library(const Board start, int width, int height, unsigned seed, int cancelat = 0) {
    // The library repair takes its seam from setrepairprogress, so the seam is installed around
    // the call and removed afterwards.
    auto repair = [](int w, int h, Board b, const RepairProgress& seam) {
        setrepairprogress(&seam);
        bool result = fixambiguities(w, h, b);
        setrepairprogress(nullptr);
        return result;
    };
    return run(repair, start, width, height, seed, cancelat);
}

Outcome plain(const Board start, int width, int height, unsigned seed, int cancelat = 0) {
    return run(reference::fixambiguities, start, width, height, seed, cancelat);
}

// Opens and closes are checked only on the fast side; dispatch counts, and the bars with their
// dispatch stamps, must match exactly.
void expectsame(const Outcome& fast, const Outcome& slow) {
    EXPECT_EQ(fast.board, slow.board);
    EXPECT_EQ(fast.result, slow.result);
    EXPECT_EQ(fast.nextnumber, slow.nextnumber);
    EXPECT_EQ(fast.log.dispatches, slow.log.dispatches);
    EXPECT_EQ(fast.log.bars, slow.log.bars);
    EXPECT_EQ(fast.log.opens, 1);
    EXPECT_EQ(fast.log.closes, 1);
}

TEST(RepairEquivalence, EveryLevelOverManySeeds) {
    for (int lvl = 0; lvl <= 2; lvl++) {
        int repaired = 0;
        for (DWORD ticks = 1; ticks <= 250; ticks++) {
            SCOPED_TRACE(testing::Message() << "level " << lvl << " ticks " << ticks);
            static Board start;
            int width, height;
            newboard(lvl, ticks, start, &width, &height);
            // initgrid leaves nextrandom() where a new game would call the repair.
            Outcome slow = plain(start, width, height, ticks * 7919u);
            // Both versions get the same seed, so any difference in random draws shows up in the
            // board or in nextnumber.
            Outcome fast = library(start, width, height, ticks * 7919u);
            expectsame(fast, slow);
            repaired += slow.result;
        }
        // Beginner boards may need no repair at all, while the larger levels must exercise the
        // repair path more than ten times.
        EXPECT_GT(repaired, lvl == 0 ? 0 : 10) << "level " << lvl;
    }
}

TEST(RepairEquivalence, CancelAtAnyPoint) {
    for (DWORD ticks = 1; ticks <= 12; ticks++) {
        static Board start;
        int width, height;
        newboard(2, ticks, start, &width, &height);
        // The cancel points are spread from the first dispatch to much later ones in the run.
        for (int cancelat : {1, 17, 300, 1000, 2200, 3000, 4000, 6000}) {
            SCOPED_TRACE(testing::Message() << "ticks " << ticks << " cancel at " << cancelat);
            expectsame(library(start, width, height, ticks, cancelat),
                       plain(start, width, height, ticks, cancelat));
        }
    }
}

TEST(RepairEquivalence, BoardsOfOtherSizesAndDensities) {
    struct SizeCase {
        int width, height, percent;
    };
    // Sizes run from 2 x 2 up to 100 x 100, including widths or heights just over 32 and 64 and
    // densities near full.
    const SizeCase cases[] = {
        {2, 2, 50},  {3, 7, 50},  {7, 3, 60}, {5, 9, 40}, {16, 16, 50}, {20, 13, 35},
        {33, 9, 50}, {9, 33, 50}, {64, 6, 50}, {6, 64, 50}, {65, 5, 50}, {5, 65, 50},
        {100, 4, 50}, {4, 100, 50}, {70, 66, 97}, {100, 100, 98},
    };
    for (const SizeCase& c : cases) {
        for (unsigned seed = 1; seed <= 3; seed++) {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " " << c.percent
                                            << "% seed " << seed);
            static Board start;
            seedrandom(seed * 31 + c.width);
            // Every one of the 100 x 100 cells is filled, so both versions also see the same
            // values outside width and height.
            for (int x = 0; x < 100; x++)
                for (int y = 0; y < 100; y++) start[x][y] = nextrandom() % 100 < c.percent;
            expectsame(library(start, c.width, c.height, seed),
                       plain(start, c.width, c.height, seed));
        }
    }
}

}  // namespace
