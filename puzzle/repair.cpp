// The uniqueness repair: the search over every candidate in its fixed order,
// with the progress bar and the event dispatch that keep the interface alive.
#include "puzzle/repair.h"

int cancel;
HWND progdlg;

namespace {

RepairProgress progress = {nullptr, nullptr, nullptr, nullptr};

void openprogress() {
    if (progress.open) progress.open();
}
void setbar(int position) {
    if (progress.setbar) progress.setbar(position);
}
void dispatchone() {
    if (progress.dispatchone) progress.dispatchone();
}
void closeprogress() {
    if (progress.close) progress.close();
}

// Rectangles larger than this are not tried.
const int arealimit = 32;

// The bar moves only during the four smallest sizes, whose shares of a pass are
// 90, 4, 4 and 2 per cent.
float stagefor(int w, int h, int x, int width) {
    if (w == 1 && h == 1) return (float)(90 * x / (width - 1));
    if (w == 1) return (float)(4 * x / (width - 1) + 90);
    if (h == 1) return (float)(4 * x / (width - 2) + 94);
    return (float)(2 * x / (width - 2) + 98);
}

// The four partner tests, in order: P equals S, R equals Q, P differs from Q,
// and the exchange keeps every clue.
bool ispartner(int x, int y, int x2, int y2, int w, int h, int board[100][100], int width,
               int height) {
    return equalblocks(x, y, x2, y2, w, h, board) && equalblocks(x, y2, x2, y, w, h, board) &&
           !equalblocks(x, y, x2, y, w, h, board) &&
           testswap(x, y, x2, y2, w, h, board, width, height);
}

// Finds the first partner (x2, y2) of P at (x, y) in the search's order: partners
// above unless P's bottom row touches, then partners below unless its top row
// touches.
bool findpartner(int x, int y, int w, int h, int board[100][100], int width, int height,
                 int* x2found, int* y2found) {
    if (!touchblack(x, y + h - 1, x, y + h, w, 1, board, width, height)) {
        for (int x2 = x + w; x2 <= width - w; x2++)
            for (int y2 = 0; y2 <= y - h; y2++)
                if (ispartner(x, y, x2, y2, w, h, board, width, height)) {
                    *x2found = x2;
                    *y2found = y2;
                    return true;
                }
    }
    if (touchblack(x, y, x, y - 1, w, 1, board, width, height)) return false;
    for (int x2 = x + w; x2 <= width - w; x2++)
        for (int y2 = y + h; y2 <= height - h; y2++)
            if (ispartner(x, y, x2, y2, w, h, board, width, height)) {
                *x2found = x2;
                *y2found = y2;
                return true;
            }
    return false;
}

// P must have a mine on every edge and must not touch the column to its left.
bool canbeP(int x, int y, int w, int h, int board[100][100], int width, int height) {
    if (blankblock(x, y, w, 1, board) || blankblock(x, y, 1, h, board) ||
        blankblock(x, y + h - 1, w, 1, board) || blankblock(x + w - 1, y, 1, h, board))
        return false;
    return !touchblack(x, y, x - 1, y, 1, h, board, width, height);
}

}  // namespace

void setrepairprogress(const RepairProgress* seam) {
    if (seam)
        progress = *seam;
    else
        progress = RepairProgress{nullptr, nullptr, nullptr, nullptr};
}

bool fixambiguities(int width, int height, int board[100][100]) {
    // The board holds at most 100 x 100 cells.
    if (width > 100) width = 100;
    if (height > 100) height = 100;

    cancel = 0;
    openprogress();
    float stage = 0.0f, scale = 1.0f, last = 0.0f, base = 0.0f;
    bool repaired = false;
    bool passrepaired = true;

    while (passrepaired) {
        passrepaired = false;
        last = 0.0f;
        base = 100 - 100 * scale;
        for (int w = 1; w <= width / 2; w++) {
            for (int h = 1; h <= height / 2 && w * h <= arealimit; h++) {
                bool small = w <= 2 && h <= 2;
                for (int x = 0; x <= width - w; x++) {
                    if (small) {
                        stage = stagefor(w, h, x, width);
                        setbar((int)base + (int)((stage - last) * scale));
                    }
                    for (int y = 0; y <= height - h; y++) {
                        dispatchone();
                        if (cancel) continue;
                        if (!canbeP(x, y, w, h, board, width, height)) continue;
                        int x2, y2;
                        if (!findpartner(x, y, w, h, board, width, height, &x2, &y2)) continue;

                        fix(x, y, x2, y2, w, h, board);
                        if (small && !passrepaired) {
                            // Spread the rest of the bar over the rest of this pass
                            // and one whole further pass.
                            base = base + stage * scale;
                            scale = (100 - base) / ((100 - stage) + 100);
                            last = stage;
                        }
                        passrepaired = true;
                        repaired = true;
                        y = -1;  // scan this size and column again from the top
                    }
                }
            }
        }
    }

    closeprogress();
    return repaired;
}
