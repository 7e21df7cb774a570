// The board as bit masks, for the repair's search: one mask per row (bit x set
// for a mine in column x) and one per column (bit y set for a mine in row y).
// A whole edge, touch or rectangle test then costs a few word operations
// instead of a loop over cells.
//
// Mask is uint64_t for boards up to 63 cells a side and unsigned __int128 up to
// 100: one bit above the board always stays clear, so a run can be measured by
// counting the zeros above it.
#pragma once

#include <cstdint>

namespace boardmasks {

typedef unsigned __int128 WideMask;

inline int lowestbit(uint64_t m) {
    return __builtin_ctzll(m);
}
inline int lowestbit(WideMask m) {
    uint64_t low = (uint64_t)m;
    return low ? __builtin_ctzll(low) : 64 + __builtin_ctzll((uint64_t)(m >> 64));
}

// The lowest n bits set.
template <class Mask>
Mask ones(int n) {
    return ((Mask)1 << n) - 1;
}

// Bit i is set when any of bits i to i+n-1 of m is.
template <class Mask>
Mask anyinwindow(Mask m, int n) {
    // Double the window while it fits, then cover the rest with one overlapping step.
    Mask any = m;
    int covered = 1;
    for (; 2 * covered <= n; covered *= 2) any |= any >> covered;
    if (covered < n) any |= any >> (n - covered);
    return any;
}

// Whether two lines have the same runs of mines, in the same order.
template <class Mask>
bool sameruns(Mask a, Mask b) {
    if (a == b) return true;
    while (a != 0 && b != 0) {
        a >>= lowestbit(a);
        b >>= lowestbit(b);
        int runa = lowestbit((Mask)~a);
        int runb = lowestbit((Mask)~b);
        if (runa != runb) return false;
        a >>= runa;
        b >>= runb;
    }
    return a == b;
}

// The line with the n bits at `from` and at `to` exchanged (from + n <= to).
template <class Mask>
Mask exchanged(Mask line, int from, int to, int n) {
    Mask segment = ones<Mask>(n) << from;
    int distance = to - from;
    Mask kept = line & ~(segment | segment << distance);
    return kept | (line & segment) << distance | ((line >> distance) & segment);
}

template <class Mask>
struct Board {
    int width = 0;
    int height = 0;
    Mask rows[100];
    Mask columns[100];

    void load(int board[100][100], int w, int h) {
        width = w;
        height = h;
        for (int y = 0; y < height; y++) rows[y] = 0;
        for (int x = 0; x < width; x++) {
            Mask column = 0;
            for (int y = 0; y < height; y++) {
                Mask mine = board[x][y] == 1;
                column |= mine << y;
                rows[y] |= mine << x;
            }
            columns[x] = column;
        }
    }

    // The w cells of row y from column x, as the lowest w bits.
    Mask rowpart(int y, int x, int w) const { return (rows[y] >> x) & ones<Mask>(w); }

    // The row starts y2 among `wanted` at which the w x h rectangle at
    // (x2, y2) holds the same cells as the one at (x, y).
    Mask sameblockrows(int x, int y, int x2, int w, int h, Mask wanted) const {
        Mask found = wanted;
        for (int j = 0; j < h && found; j++) {
            Mask row = rowpart(y + j, x, w);
            for (int i = 0; i < w; i++) {
                Mask column = columns[x2 + i] >> j;
                found &= (row >> i) & 1 ? column : ~column;
            }
        }
        return found;
    }

    // Whether exchanging P (x, y) with Q (x2, y) and R (x, y2) with S (x2, y2)
    // keeps the runs of every row and column. Rows swap their two segments;
    // column x+i takes column x2+i's cells in both bands and the other way round.
    // Whole run lists are compared. testswap compares only the first half of
    // each list, which decides the same wherever the exchange keeps each line's
    // mine count, as it does whenever P equals S and R equals Q: the only
    // exchanges the search asks about.
    bool exchangekeepsruns(int x, int y, int x2, int y2, int w, int h) const {
        for (int j = 0; j < h; j++) {
            if (!sameruns(rows[y + j], exchanged(rows[y + j], x, x2, w))) return false;
            if (!sameruns(rows[y2 + j], exchanged(rows[y2 + j], x, x2, w))) return false;
        }
        Mask bands = ones<Mask>(h) << y | ones<Mask>(h) << y2;
        for (int i = 0; i < w; i++) {
            Mask left = columns[x + i], right = columns[x2 + i];
            if (!sameruns(left, (left & ~bands) | (right & bands))) return false;
            if (!sameruns(right, (right & ~bands) | (left & bands))) return false;
        }
        return true;
    }
};

}  // namespace boardmasks
