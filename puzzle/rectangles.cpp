// The cell-array operations of the uniqueness repair: run lists of one line,
// the rectangle tests, the exchange test and the repair of one candidate.
//
// A candidate is a rectangle size w x h, two columns x < x2 and two rows y, y2.
// Its four rectangles are named by their top-left cells: P (x, y), Q (x2, y),
// R (x, y2) and S (x2, y2).
#include "puzzle/random.h"
#include "puzzle/repair.h"

#include <cstdlib>

int tempbl[100][100];
int numlist[50];
int numlist2[50];

namespace {

bool ismine(int cell) {
    return cell == 1;
}

// Copies the w x h rectangle at (xa, ya) over the one at (xb, yb).
void copyblock(int xa, int ya, int xb, int yb, int w, int h, int board[100][100]) {
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++) board[xb + i][yb + j] = board[xa + i][ya + j];
}

// Exchanging P with Q and R with S only moves cells within each touched row and
// column, so a line of the exchanged board can be built on its own. Each builds
// the line into `tempbl` and leaves the rest of `tempbl` alone.
void exchangerow(int row, int x, int x2, int w, int board[100][100], int width) {
    for (int i = 0; i < width; i++) tempbl[i][row] = board[i][row];
    for (int i = 0; i < w; i++) {
        tempbl[x + i][row] = board[x2 + i][row];
        tempbl[x2 + i][row] = board[x + i][row];
    }
}

// `partner` is the column in the other band whose cells come in.
void exchangecolumn(int column, int partner, int y, int y2, int h, int board[100][100],
                    int height) {
    for (int j = 0; j < height; j++) tempbl[column][j] = board[column][j];
    for (int j = 0; j < h; j++) {
        tempbl[column][y + j] = board[partner][y + j];
        tempbl[column][y2 + j] = board[partner][y2 + j];
    }
}

// Entries 0 to n/2-1 are all a comparison looks at; see makexlist.
bool samelists(int n) {
    for (int k = 0; k < n / 2; k++)
        if (numlist[k] != numlist2[k]) return false;
    return true;
}

}  // namespace

// A line of n cells holds at most n/2 runs, or n/2 + 1 when n is odd and the
// line strictly alternates starting with a mine. Only the first n/2 entries are
// cleared; that extra run's entry is written but never compared, since every
// exchange the repair tests keeps the number of mines in each line, which then
// decides it.
void makexlist(int y, int board[100][100], int n, int list[50]) {
    for (int k = 0; k < n / 2; k++) list[k] = 0;
    int k = 0;
    for (int i = 0; i < n; i++) {
        if (ismine(board[i][y]))
            list[k]++;
        else if (i > 0 && ismine(board[i - 1][y]))
            k++;
    }
}

void makeylist(int x, int board[100][100], int n, int list[50]) {
    for (int k = 0; k < n / 2; k++) list[k] = 0;
    int k = 0;
    for (int i = 0; i < n; i++) {
        if (ismine(board[x][i]))
            list[k]++;
        else if (i > 0 && ismine(board[x][i - 1]))
            k++;
    }
}

bool blankblock(int x, int y, int w, int h, int board[100][100]) {
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++)
            if (ismine(board[x + i][y + j])) return false;
    return true;
}

bool equalblocks(int xa, int ya, int xb, int yb, int w, int h, int board[100][100]) {
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++)
            if (board[xa + i][ya + j] != board[xb + i][yb + j]) return false;
    return true;
}

bool touchblack(int xa, int ya, int xb, int yb, int w, int h, int board[100][100],
                int width, int height) {
    // Neighbours off the board never touch.
    if (xb < 0 || yb < 0 || xb >= width || yb >= height) return false;
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++)
            if (ismine(board[xa + i][ya + j]) && ismine(board[xb + i][yb + j])) return true;
    return false;
}

bool testswap(int x, int y, int x2, int y2, int w, int h, int board[100][100],
              int width, int height) {
    const int rowbands[2] = {y, y2};
    for (int band : rowbands) {
        for (int j = 0; j < h; j++) {
            int row = band + j;
            exchangerow(row, x, x2, w, board, width);
            makexlist(row, board, width, numlist);
            makexlist(row, tempbl, width, numlist2);
            if (!samelists(width)) return false;
        }
    }
    const int columnbands[2] = {x, x2};
    for (int band : columnbands) {
        int partner = band == x ? x2 : x;
        for (int i = 0; i < w; i++) {
            exchangecolumn(band + i, partner + i, y, y2, h, board, height);
            makeylist(band + i, board, height, numlist);
            makeylist(band + i, tempbl, height, numlist2);
            if (!samelists(height)) return false;
        }
    }
    return true;
}

void fix(int x, int y, int x2, int y2, int w, int h, int board[100][100]) {
    // Called only when P equals S and Q equals R, so each case exchanges two
    // rectangles and keeps the mine count.
    switch (nextrandom() % 4) {
        case 0:  // P and Q change places
            copyblock(x2, y, x, y, w, h, board);
            copyblock(x2, y2, x2, y, w, h, board);
            break;
        case 1:  // R and S change places
            copyblock(x2, y2, x, y2, w, h, board);
            copyblock(x2, y, x2, y2, w, h, board);
            break;
        case 2:  // Q and S change places
            copyblock(x2, y, x2, y2, w, h, board);
            copyblock(x, y, x2, y, w, h, board);
            break;
        default:  // Q and S change places, the other way round
            copyblock(x2, y2, x2, y, w, h, board);
            copyblock(x, y2, x2, y2, w, h, board);
            break;
    }
}
