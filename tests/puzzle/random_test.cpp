// The game's generator against the C library it stands in for: the same numbers
// for the same seed, so boards match those of desktop builds made before it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "puzzle/random.h"

namespace {

std::vector<int> fromlibrary(unsigned seed, int count) {
    srand(seed);
    std::vector<int> numbers;
    for (int i = 0; i < count; i++) numbers.push_back(rand());
    return numbers;
}

std::vector<int> fromgame(unsigned seed, int count) {
    seedrandom(seed);
    std::vector<int> numbers;
    for (int i = 0; i < count; i++) numbers.push_back(nextrandom());
    return numbers;
}

// Only meaningful where the C library is the one the desktop build links.
#if defined(__GLIBC__)
TEST(Random, GivesTheCLibrarysNumbersForEverySeed) {
    ASSERT_EQ(RANDOM_MAX, RAND_MAX);
    // Seed 0 (taken as 1), small tick counts, seeds at the 31- and 32-bit
    // edges (the first state word goes negative), and a spread between.
    std::vector<unsigned> seeds = {0u, 1u, 2u, 3u, 127773u, 2147483646u, 2147483647u, 2147483648u,
                                   2147483649u, 4294967294u, 4294967295u};
    for (unsigned seed = 0; seed < 4000; seed += 1) seeds.push_back(seed * 1073741ull % 4294967296ull);
    for (unsigned seed : seeds) {
        SCOPED_TRACE(seed);
        // Past the first lap of the 34-word state, where both taps have wrapped.
        ASSERT_EQ(fromgame(seed, 100), fromlibrary(seed, 100));
    }
    // One long run, well past any period of the indices.
    EXPECT_EQ(fromgame(12345, 100000), fromlibrary(12345, 100000));
}
#endif

// Numbers the GNU C library's rand() gives, written down: a build on another C
// library (the browser's) checks against them, so its boards are the desktop's.
TEST(Random, GivesTheNumbersTheDesktopGave) {
    struct Known {
        unsigned seed;
        int first[3];
        int thousandth;
    };
    const Known known[] = {
        {0u, {1804289383, 846930886, 1681692777}, 1143565421},
        {1u, {1804289383, 846930886, 1681692777}, 1143565421},
        {42u, {71876166, 708592740, 1483128881}, 896784309},
        {86400000u, {1198430805, 1888930477, 919082280}, 1576317878},  // a day's ticks
        {2147483648u, {1336741213, 1210407648, 1447044896}, 193932953},
        {4294967295u, {254925627, 1205188300, 366127624}, 1892540048},
    };
    for (const Known& k : known) {
        SCOPED_TRACE(k.seed);
        const std::vector<int> numbers = fromgame(k.seed, 1000);
        EXPECT_EQ(numbers[0], k.first[0]);
        EXPECT_EQ(numbers[1], k.first[1]);
        EXPECT_EQ(numbers[2], k.first[2]);
        EXPECT_EQ(numbers[999], k.thousandth);
    }
}

TEST(Random, ReseedingRestartsTheSequence) {
    std::vector<int> first = fromgame(77, 50);
    fromgame(78, 10);
    EXPECT_EQ(fromgame(77, 50), first);
    EXPECT_NE(fromgame(78, 50), first);
    // Zero is taken as one, as the C library does.
    EXPECT_EQ(fromgame(0, 50), fromgame(1, 50));
}

TEST(Random, NumbersStayInRangeAndFillIt) {
    seedrandom(4242);
    int low = 0, high = 0;
    for (int i = 0; i < 200000; i++) {
        int n = nextrandom();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, RANDOM_MAX);
        if (n < RANDOM_MAX / 4) low++;
        if (n > RANDOM_MAX / 4 * 3) high++;
    }
    // Both quarters are about a quarter of the draws: the sum is shifted to 31
    // bits, not cut to a few.
    EXPECT_NEAR(low, 50000, 2000);
    EXPECT_NEAR(high, 50000, 2000);
}

}  // namespace
