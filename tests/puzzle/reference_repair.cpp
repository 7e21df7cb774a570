/*
 * Finds equal-sized blocks laid out diagonally (P equal to S, Q equal to R) whose sideways
 * exchange keeps every row and column run list the same, and exchanges them at random until a pass
 * finds none. candidate filters with equal, then with swapkeepsclues, which builds the exchanged
 * board in the shared scratch array; repair draws one random number per exchange.
 */
#include "reference_repair.h"

#include <cstdlib>

#include "puzzle/random.h"

namespace reference {
namespace {

// Holds the exchanged copy built by swapkeepsclues; each call refreshes only the X by Y corner.
int scratch[100][100];
int rowlist[50];
int rowlist2[50];

// Stores mine run lengths in order: "..##.#" with n 6 gives 2, 1, 0. Only the first n/2 entries
// are cleared, and a run ends when a non-mine follows a mine.
void runlist(const int* cells, int stride, int n, int list[50]) {
    for (int k = 0; k < n / 2; k++) list[k] = 0;
    int k = 0;
    for (int i = 0; i < n; i++) {
        if (cells[i * stride] == 1)
            list[k]++;
        else if (i > 0 && cells[(i - 1) * stride] == 1)
            k++;
    }
}

void rowruns(int y, int b[100][100], int n, int list[50]) { runlist(&b[0][y], 100, n, list); }
void columnruns(int x, int b[100][100], int n, int list[50]) { runlist(&b[x][0], 1, n, list); }

bool blank(int x, int y, int w, int h, int b[100][100]) {
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++)
            if (b[x + i][y + j] == 1) return false;
    return true;
}

bool equal(int xa, int ya, int xb, int yb, int w, int h, int b[100][100]) {
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++)
            if (b[xa + i][ya + j] != b[xb + i][yb + j]) return false;
    return true;
}

// Only block b's corner is checked against the board, so a neighbour strip off the board never
// touches.
bool touch(int xa, int ya, int xb, int yb, int w, int h, int b[100][100], int X, int Y) {
    if (xb < 0 || yb < 0 || xb >= X || yb >= Y) return false;
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++)
            if (b[xa + i][ya + j] == 1 && b[xb + i][yb + j] == 1) return true;
    return false;
}

bool swapkeepsclues(int x, int y, int x2, int y2, int w, int h, int b[100][100], int X, int Y) {
    for (int i = 0; i < X; i++)
        for (int j = 0; j < Y; j++) scratch[i][j] = b[i][j];
    // P and Q swap, and so do R and S. Only the rows and columns these blocks cover can change, so
    // only their run lists are compared below.
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++) {
            scratch[x + i][y + j] = b[x2 + i][y + j];
            scratch[x2 + i][y + j] = b[x + i][y + j];
            scratch[x + i][y2 + j] = b[x2 + i][y2 + j];
            scratch[x2 + i][y2 + j] = b[x + i][y2 + j];
        }
    auto same = [](int n) {
        for (int k = 0; k < n / 2; k++)
            if (rowlist[k] != rowlist2[k]) return false;
        return true;
    };
    for (int j = 0; j < h; j++) {
        rowruns(y + j, b, X, rowlist);
        rowruns(y + j, scratch, X, rowlist2);
        if (!same(X)) return false;
    }
    for (int j = 0; j < h; j++) {
        rowruns(y2 + j, b, X, rowlist);
        rowruns(y2 + j, scratch, X, rowlist2);
        if (!same(X)) return false;
    }
    for (int i = 0; i < w; i++) {
        columnruns(x + i, b, Y, rowlist);
        columnruns(x + i, scratch, Y, rowlist2);
        if (!same(Y)) return false;
    }
    for (int i = 0; i < w; i++) {
        columnruns(x2 + i, b, Y, rowlist);
        columnruns(x2 + i, scratch, Y, rowlist2);
        if (!same(Y)) return false;
    }
    return true;
}

void copy(int xa, int ya, int xb, int yb, int w, int h, int b[100][100]) {
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++) b[xb + i][yb + j] = b[xa + i][ya + j];
}

void repair(int x, int y, int x2, int y2, int w, int h, int b[100][100]) {
    // P is (x, y), Q (x2, y), R (x, y2), S (x2, y2). Because candidate requires P equal to S and Q
    // equal to R, each pair of copies is an exchange: 0 swaps P and Q, 1 swaps R and S, and 2 and
    // 3 both swap Q and S.
    int r = nextrandom() % 4;
    if (r == 0) {
        copy(x2, y, x, y, w, h, b);
        copy(x2, y2, x2, y, w, h, b);
    } else if (r == 1) {
        copy(x2, y2, x, y2, w, h, b);
        copy(x2, y, x2, y2, w, h, b);
    } else if (r == 2) {
        copy(x2, y, x2, y2, w, h, b);
        copy(x, y, x2, y, w, h, b);
    } else {
        copy(x2, y2, x2, y, w, h, b);
        copy(x, y2, x2, y2, w, h, b);
    }
}

// swapkeepsclues runs last, and only for a diagonal pattern whose exchange would change something.
bool candidate(int x, int y, int x2, int y2, int w, int h, int b[100][100], int X, int Y) {
    return equal(x, y, x2, y2, w, h, b) && equal(x, y2, x2, y, w, h, b) &&
           !equal(x, y, x2, y, w, h, b) && swapkeepsclues(x, y, x2, y2, w, h, b, X, Y);
}

}  // namespace

bool fixambiguities(int X, int Y, int b[100][100], const RepairProgress& progress) {
    // The flag is cleared on entry, so a flag left over from an earlier run does not stop this
    // one.
    cancel = 0;
    if (progress.open) progress.open();
    float stage = 0.0f, scale = 1.0f, last = 0.0f, base = 0.0f;
    bool result = false;
    bool pass = true;
    while (pass) {
        pass = false;
        last = 0.0f;
        // Marks where this pass starts on the bar: 0 while scale is 1, and 50 when scale is 0.5.
        base = 100 - 100 * scale;
        for (int w = 1; w <= X / 2; w++) {
            for (int h = 1; h <= Y / 2; h++) {
                if (w * h > 32) break;
                for (int x = 0; x <= X - w; x++) {
                    // Only the four smallest sizes move the bar, over 0-90, 90-94, 94-98 and
                    // 98-100. X is at least 2 here, and at least 4 when w is 2, so no divisor is
                    // zero.
                    if (w <= 2 && h <= 2) {
                        int q;
                        if (w == 1 && h == 1) q = 90 * x / (X - 1);
                        else if (w == 1 && h == 2) q = 4 * x / (X - 1) + 90;
                        else if (w == 2 && h == 1) q = 4 * x / (X - 2) + 94;
                        else q = 2 * x / (X - 2) + 98;
                        stage = (float)q;
                        int position = (int)base + (int)((stage - last) * scale);
                        if (progress.setbar) progress.setbar(position);
                    }
                    int y = 0;
                    while (y <= Y - h) {
                        if (progress.dispatchone) progress.dispatchone();
                        // After a cancel, every remaining step still dispatches but does nothing.
                        if (cancel != 0) { y++; continue; }
                        if (blank(x, y, w, 1, b) || blank(x, y, 1, h, b) ||
                            blank(x, y + h - 1, w, 1, b) || blank(x + w - 1, y, 1, h, b)) {
                            y++;
                            continue;
                        }
                        // A mine beside the left column on the same row rules the block out.
                        if (touch(x, y, x - 1, y, 1, h, b, X, Y)) { y++; continue; }
                        int fx = -1, fy = -1;
                        // Partners above are searched only when the row below shares no mine
                        // column with the bottom row. Otherwise, or when none is found, a touching
                        // top row ends the step; if the top row does not touch, partners below are
                        // searched.
                        if (!touch(x, y + h - 1, x, y + h, w, 1, b, X, Y)) {
                            for (int x2 = x + w; x2 <= X - w && fx < 0; x2++)
                                for (int y2 = 0; y2 <= y - h && fx < 0; y2++)
                                    if (candidate(x, y, x2, y2, w, h, b, X, Y)) { fx = x2; fy = y2; }
                        }
                        if (fx < 0) {
                            if (touch(x, y, x, y - 1, w, 1, b, X, Y)) { y++; continue; }
                            for (int x2 = x + w; x2 <= X - w && fx < 0; x2++)
                                for (int y2 = y + h; y2 <= Y - h && fx < 0; y2++)
                                    if (candidate(x, y, x2, y2, w, h, b, X, Y)) { fx = x2; fy = y2; }
                        }
                        if (fx < 0) { y++; continue; }
                        repair(x, y, fx, fy, w, h, b);
                        if (w <= 2 && h <= 2 && !pass) {
                            // On a pass's first repair, the bar so far is kept and the rest is
                            // split over this pass and one more. From base 0 at stage 0, scale
                            // becomes 100 / 200.
                            base = base + stage * scale;
                            scale = (100 - base) / ((100 - stage) + 100);
                            last = stage;
                        }
                        pass = true;
                        result = true;
                        y = 0;
                    }
                }
            }
        }
    }
    if (progress.close) progress.close();
    return result;
}

}  // namespace reference
