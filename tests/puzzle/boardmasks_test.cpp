// The bit-mask pieces the repair's search is built from, each against a plain
// computation, on both mask widths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "boards.h"
#include "puzzle/boardmasks.h"
#include "puzzle/repair.h"

namespace {

using boardmasks::WideMask;

template <class Mask>
class BoardMasks : public testing::Test {};

// sizeof is 8 only for uint64_t, which gives 63. Any other type, here WideMask, gives 100.
template <class Mask>
int bitsof() {
    return sizeof(Mask) == 8 ? 63 : 100;  // the widest line each mask holds
}

template <class Mask>
Mask randommask(int bits, int percent) {
    Mask m = 0;
    for (int i = 0; i < bits; i++)
        if (rand() % 100 < percent) m |= (Mask)1 << i;
    return m;
}

template <class Mask>
std::string lineof(Mask m, int bits) {
    std::string line;
    for (int i = 0; i < bits; i++) line += (m >> i) & 1 ? '#' : '.';
    return line;
}

using MaskTypes = testing::Types<uint64_t, WideMask>;
TYPED_TEST_SUITE(BoardMasks, MaskTypes);

// Bit i of the result must be set exactly when some bit from i to i+n-1 of the input is set. The
// window is cut off at the line's width. Sparse (3%) and dense (30%) masks test long gaps and
// crowded lines.
TYPED_TEST(BoardMasks, AnyInWindowCoversExactlyTheNextNBits) {
    using Mask = TypeParam;
    const int bits = bitsof<Mask>();
    srand(5);
    for (int n = 1; n <= 50; n++) {
        for (int percent : {3, 30}) {
            Mask m = randommask<Mask>(bits, percent);
            Mask any = boardmasks::anyinwindow(m, n);
            for (int i = 0; i < bits; i++) {
                bool expected = false;
                // The `k < bits` bound clips the window at the top bit. For example, with bits 100
                // and n 5, bit 98 looks only at bits 98 and 99.
                for (int k = i; k < i + n && k < bits; k++) expected |= (m >> k) & 1;
                ASSERT_EQ((bool)((any >> i) & 1), expected) << "n " << n << " bit " << i;
            }
        }
    }
}

TYPED_TEST(BoardMasks, SameRunsMatchesTheRunLists) {
    using Mask = TypeParam;
    const int bits = bitsof<Mask>();
    srand(6);
    int same = 0;
    for (int trial = 0; trial < 4000; trial++) {
        // Short lines give equal run lists often enough to test both answers.
        int n = trial % 2 ? 7 : bits;
        // On every third trial, b is derived from a by boardmasks::exchanged. This adds pairs that
        // are built from the same line alongside the independent random ones.
        Mask a = randommask<Mask>(n, 50), b = randommask<Mask>(n, 50);
        if (trial % 3 == 0) b = boardmasks::exchanged(a, 0, n / 2, n / 4);
        bool expected = runsofline(lineof(a, n)) == runsofline(lineof(b, n));
        ASSERT_EQ(boardmasks::sameruns(a, b), expected) << lineof(a, n) << " " << lineof(b, n);
        same += expected;
    }
    // More than 100 equal pairs in 4000 trials means both the true and the false answer were
    // checked often.
    EXPECT_GT(same, 100);
    // Lines that reach the top bit the mask type leaves for a board.
    Mask full = boardmasks::ones<Mask>(bits);
    EXPECT_TRUE(boardmasks::sameruns(full, full));
    // Dropping the top bit shortens the full run by one, and clearing bit 1 splits it into runs of
    // 1 and bits-2. Neither matches the full line.
    EXPECT_FALSE(boardmasks::sameruns(full, full >> 1));
    EXPECT_FALSE(boardmasks::sameruns(full, (Mask)(full & ~(Mask)2)));
}

TYPED_TEST(BoardMasks, ExchangeTestAgreesWithTestswap) {
    // The search only asks with P equal to S and R equal to Q; there the masks
    // must give testswap's answer.
    using Mask = TypeParam;
    struct Size {
        int width, height, percent;
    };
    // 63 x 8 and 8 x 63 fit both mask types. 70 x 9 is skipped for uint64_t by the width check
    // below and runs only on WideMask.
    const Size sizes[] = {{6, 6, 75}, {10, 10, 64}, {15, 12, 50}, {63, 8, 50}, {8, 63, 50}, {70, 9, 50}};
    for (const Size& size : sizes) {
        if (size.width > bitsof<Mask>() || size.height > bitsof<Mask>()) continue;
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        static Board board;
        srand(size.width * 100 + size.height);
        for (int x = 0; x < 100; x++)
            for (int y = 0; y < 100; y++) board[x][y] = rand() % 100 < size.percent;
        // static keeps the large mask board out of the stack frame. load rebuilds it from `board`
        // for each size.
        static boardmasks::Board<Mask> masks;
        masks.load(board, size.width, size.height);
        int asked = 0, kept = 0;
        // Widths and heights of 1 or 2 are tried. x2 starts at x + w and y2 at y + h, so the
        // rectangles never overlap in either direction.
        for (int w = 1; w <= 2; w++)
            for (int h = 1; h <= 2; h++)
                for (int x = 0; x + 2 * w <= size.width; x++)
                    for (int x2 = x + w; x2 + w <= size.width; x2++)
                        for (int y = 0; y + h <= size.height; y++)
                            for (int y2 = y + h; y2 + h <= size.height; y2++) {
                                if (!equalblocks(x, y, x2, y2, w, h, board) ||
                                    !equalblocks(x, y2, x2, y, w, h, board))
                                    continue;
                                bool expected = testswap(x, y, x2, y2, w, h, board, size.width, size.height);
                                ASSERT_EQ(masks.exchangekeepsruns(x, y, x2, y2, w, h), expected)
                                    << w << "x" << h << " " << x << "," << y << " " << x2 << "," << y2;
                                asked++;
                                kept += expected;
                            }
        // At least one asked case and one kept case per size guard against a loop that checks
        // nothing or only ever sees false.
        EXPECT_GT(asked, 0);
        EXPECT_GT(kept, 0);
    }
}

}  // namespace
